#pragma once
// The control points of a road, top of the field to its tower, for each shape of the vocabulary. The path
// through them is a centripetal Catmull-Rom curve (platform/path), which passes through every point and never
// swings far past them, so points kept inside a band keep the road inside it.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Random.h"

namespace botyard::roads {

using Points = std::vector<glm::vec3>;

// The part of the field's width a road may use.
struct Band {
  float minX = -4.6f;
  float maxX = 4.6f;
  float Width() const { return maxX - minX; }
  float Mid() const { return 0.5f * (minX + maxX); }
};

// Each starts on the top edge at `startX` and ends at the tower at `towerX` on the bottom edge, coming
// straight down for its last stretch, so robots meet the tower head on.
Points Bend(Band band, float startX, float towerX, RandomStream& random);
Points Serpentine(Band band, float startX, float towerX, int turns, RandomStream& random);
Points Zigzag(Band band, float startX, float towerX, int turns, RandomStream& random);
// A serpentine with a loop of about 1.2 units' radius where it crosses the band's middle.
Points Loop(Band band, float startX, float towerX, int turns, RandomStream& random);
// Across the field: from `startX` on one side to the tower on the other, over the centre line `crossings`
// times (an odd number ends on the other side). Mirrored (x → −x) it is its own twin, crossing it in an X each
// time on the centre line.
Points Crossing(float startX, float towerX, int crossings, RandomStream& random);
// x → −x: the same road on the other half of the field.
Points Mirrored(Points points);

}  // namespace botyard::roads

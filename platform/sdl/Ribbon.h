#pragma once
// The strip of quads that draws a DrawLine: cross-sections along the points, each consecutive pair one quad.
//
// Joins are worked out in the ribbon's own plane at each point (across the camera's view for a rope, across
// the given normal for a road lying on the ground):
// - the outer side of a bend takes a miter while it stays within kMiterLimit half-widths of the point, and a
//   round join beyond that (a fan of cross-sections that share their inner point);
// - the inner side never reaches further along a segment than half of it, so where a bend is tighter than
//   the half-width the inner edge gathers at the bend's centre instead of folding back on itself (which
//   would show as spikes and torn wedges); where two neighbouring inner edges still cross, they meet.
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdl/FrameView.h"

namespace botyard {

struct RibbonSection {
  glm::vec3 minus;  // the ribbon's edge on the -side
  glm::vec3 plus;   // on the +side
  // How far out each edge sits, as a share of the half-width: below 1 where an inner edge was drawn in.
  // Its texture is cut at the same share, so the soft rim of the ribbon stays on the ribbon's outline and
  // never shows as a seam inside a tight bend.
  float minusAcross = 1.0f;
  float plusAcross = 1.0f;

  bool operator==(const RibbonSection&) const = default;
};

class Ribbon {
 public:
  // Outer miters longer than this many half-widths become round joins.
  static constexpr float kMiterLimit = 1.15f;
  // Largest turn between two cross-sections of a round join, in radians.
  static constexpr float kRoundStep = 0.3f;

  // Cross-sections of a ribbon `width` wide through `points`, appended to `out` after clearing it. A zero
  // `normal` faces the ribbon towards the camera of `frame` at every point; any other lays it flat across
  // that normal. `closed` joins the last point back to the first (the first section is repeated at the
  // end). Points closer together than a tiny fraction of the width count as one.
  void Build(const std::vector<glm::vec3>& points, float width, glm::vec3 normal, bool closed, const FrameView& frame,
             std::vector<RibbonSection>& out);

 private:
  struct Shape {
    glm::vec3 point;   // the point a section was made for
    glm::vec3 normal;  // its plane's normal there
  };
  void Unfold(std::vector<RibbonSection>& sections) const;

  // Scratch, kept between calls so that a ribbon does not allocate every frame.
  std::vector<glm::vec3> points_;  // the points without repeats
  std::vector<Shape> shapes_;      // one for each section
};

}  // namespace botyard

#include "levelgen/RoadShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "levelgen/LevelGenerator.h"

namespace botyard::roads {

namespace {
constexpr float kY = LevelGenerator::kGroundY;
constexpr float kTop = LevelGenerator::kTopZ;
constexpr float kTower = LevelGenerator::kTowerZ;
// The last stretch into a tower comes straight down from here.
constexpr float kApproach = kTower + 1.6f;
// The turns of a road lie between these two heights.
constexpr float kFirstTurn = kTop - 1.4f;
constexpr float kLastTurn = kTower + 3.0f;

glm::vec3 At(float x, float z) { return {x, kY, z}; }

float TurnZ(int i, int turns) {
  if (turns <= 1) return 0.5f * (kFirstTurn + kLastTurn);
  return kFirstTurn - (kFirstTurn - kLastTurn) * float(i) / float(turns - 1);
}

// The side of the band's middle a point is on: +1 right, −1 left.
float SideOf(Band band, float x) { return x >= band.Mid() ? 1.0f : -1.0f; }

// A turn near one edge of the band (side +1: the right edge), a little way in.
float TurnX(Band band, float side, float reach, RandomStream& random) {
  const float in = random.Range(0.0f, 0.5f);
  const float half = 0.5f * band.Width() * reach;
  return band.Mid() + side * std::max(0.0f, half - in);
}

void EndAtTower(Points& points, float towerX) {
  points.push_back(At(towerX, kApproach));
  points.push_back(At(towerX, kTower));
}

// Turns from the top to the bottom, alternating sides, starting on the side away from the start. `corner`
// splits each turn into two close points, which makes it tight.
Points Turning(Band band, float startX, float towerX, int turns, float reach, float corner, RandomStream& random) {
  Points points{At(startX, kTop)};
  float side = -SideOf(band, startX);
  for (int i = 0; i < turns; ++i) {
    const float x = TurnX(band, side, reach, random);
    const float z = TurnZ(i, turns);
    if (corner > 0.0f) {
      points.push_back(At(x, z + corner));
      points.push_back(At(x, z - corner));
    } else {
      points.push_back(At(x, z));
    }
    side = -side;
  }
  EndAtTower(points, towerX);
  return points;
}
}  // namespace

Points Bend(Band band, float startX, float towerX, RandomStream& random) {
  return Turning(band, startX, towerX, random.Range(2, 4), 0.55f, 0.0f, random);
}

Points Serpentine(Band band, float startX, float towerX, int turns, RandomStream& random) {
  return Turning(band, startX, towerX, turns, 1.0f, 0.0f, random);
}

Points Zigzag(Band band, float startX, float towerX, int turns, RandomStream& random) {
  return Turning(band, startX, towerX, turns, 0.9f, 0.3f, random);
}

Points Loop(Band band, float startX, float towerX, int turns, RandomStream& random) {
  Points points = Turning(band, startX, towerX, std::max(turns, 2), 1.0f, 0.0f, random);
  // Between the two middle turns the road crosses the band: there it runs round a loop, up and back over
  // its own way, and goes on.
  const size_t before = 1 + size_t(std::max(turns, 2) / 2 - 1);  // the turn above the loop
  const glm::vec3 a = points[before], b = points[before + 1];
  const float dir = b.x > a.x ? 1.0f : -1.0f;
  const float r = 1.15f;
  const glm::vec3 c = At(band.Mid(), 0.5f * (a.z + b.z) - 0.2f);
  const Points loop{At(c.x - dir * 0.2f, c.z - r), At(c.x + dir * r, c.z), At(c.x, c.z + r), At(c.x - dir * r, c.z),
                    At(c.x + dir * 0.35f, c.z - r * 0.95f)};
  points.insert(points.begin() + std::ptrdiff_t(before + 1), loop.begin(), loop.end());
  return points;
}

Points Crossing(float startX, float towerX, int crossings, RandomStream& random) {
  // Rows alternate sides, so the road and its mirrored twin cross in an X between each two rows, and the
  // last row is on the tower's side.
  const int rows = std::max(crossings, 1) + 1;
  const float reach = random.Range(2.6f, 3.8f);
  float side = towerX > 0.0f ? 1.0f : -1.0f;
  if (rows % 2 == 0) side = -side;
  Points points{At(startX, kTop)};
  for (int i = 0; i < rows; ++i) {
    points.push_back(At(side * (reach + random.Range(0.0f, 0.6f)), TurnZ(i, rows)));
    side = -side;
  }
  EndAtTower(points, towerX);
  return points;
}

Points Mirrored(Points points) {
  for (glm::vec3& p : points) p.x = -p.x;
  return points;
}

}  // namespace botyard::roads

// The road shapes' control points: a crossing road crosses the centre line just as often as asked and comes
// to its tower from the tower's own side, and the turns of a winding road fill the same stretch of the field
// whatever their number, evenly spaced.
#include "levelgen/RoadShapes.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "levelgen/LevelGenerator.h"

namespace botyard::test {
namespace {

using roads::Points;

int CentreCrossings(const Points& points) {
  int crossings = 0;
  for (size_t i = 1; i < points.size(); ++i)
    if ((points[i - 1].x < 0.0f) != (points[i].x < 0.0f)) ++crossings;
  return crossings;
}

TEST(RoadShapesTest, ACrossingRoadCrossesAsOftenAsAskedAndMeetsItsTowerFromItsSide) {
  for (float tower : {LevelGenerator::kTowerX, -LevelGenerator::kTowerX}) {
    for (int crossings : {1, 3, 5}) {
      SCOPED_TRACE("tower at " + std::to_string(tower) + ", " + std::to_string(crossings) + " crossings");
      RandomStream random(uint64_t(crossings) * 7 + (tower > 0 ? 1 : 0));
      const Points road = roads::Crossing(-tower * 0.8f, tower, crossings, random);
      EXPECT_EQ(CentreCrossings(road), crossings);
      ASSERT_GE(road.size(), 4u);
      const glm::vec3 lastRow = road[road.size() - 3];
      EXPECT_GT(lastRow.x * tower, 0.0f) << "the last row is across the field from its tower";
      EXPECT_EQ(CentreCrossings(roads::Mirrored(road)), crossings);
    }
  }
}

TEST(RoadShapesTest, TheTurnsOfAWindingRoadFillTheSameStretchEvenlyWhateverTheirNumber) {
  const roads::Band band{-4.6f, 4.6f};
  float top = 0.0f, bottom = 0.0f;
  for (int turns = 2; turns <= 7; ++turns) {
    SCOPED_TRACE(std::to_string(turns) + " turns");
    RandomStream random{uint64_t(turns)};
    const Points road = roads::Serpentine(band, -3.0f, LevelGenerator::kTowerX, turns, random);
    // The start, the turns, then the straight approach and the tower.
    ASSERT_EQ(road.size(), size_t(turns) + 3);
    const float first = road[1].z, last = road[size_t(turns)].z;
    if (turns == 2) {
      top = first;
      bottom = last;
    }
    EXPECT_NEAR(first, top, 1e-4f);
    EXPECT_NEAR(last, bottom, 1e-4f) << "the lowest turn moves with the number of turns";
    const float step = (first - last) / float(turns - 1);
    for (int i = 1; i <= turns; ++i) EXPECT_NEAR(road[size_t(i)].z, first - step * float(i - 1), 1e-4f) << i;
  }
  EXPECT_GT(top - bottom, 8.0f) << "the turns span most of the field";
}

}  // namespace
}  // namespace botyard::test

// The autoplayer's picture of the factory row against the factory itself: the same robots handed over in
// the same batches leave the same row, matches, gaps closed and all.
#include "autoplay/GridModel.h"

#include "tests/headless/CoreLoopFixture.h"

namespace botyard::test {
namespace {

PlaceableObjectType ColourOf(char letter) {
  switch (letter) {
    case 'Y': return PlaceableObjectType::yellow_Robot;
    case 'B': return PlaceableObjectType::blue_Robot;
    case 'R': return PlaceableObjectType::red_Robot;
    case 'G': return PlaceableObjectType::green_Robot;
    default: return PlaceableObjectType::empty;
  }
}

std::string Letters(const std::vector<PlaceableObjectType>& row) {
  std::string s;
  for (PlaceableObjectType c : row) s += ColourLetter(c);
  return s;
}

struct Arrivals {
  const char* start;    // the row before, as parked robots
  const char* batches;  // hand-overs, one per word: "YY B" is two yellows together, then a blue
  const char* after;    // what both should show
};

class GridModelTest : public CoreLoopTest, public ::testing::WithParamInterface<Arrivals> {};

TEST_P(GridModelTest, ParksAndMatchesAsTheFactoryDoes) {
  const Arrivals& a = GetParam();
  Load();
  Play();
  Fill(a.start);
  std::vector<PlaceableObjectType> row;
  for (char c : std::string(a.start)) row.push_back(ColourOf(c));
  GridModel model(row, 0);
  std::string batch;
  auto handOver = [&] {
    if (batch.empty()) return;
    std::vector<SceneObject*> robots;
    for (char c : batch) {
      robots.push_back(MakeRobot(c));
      model.Place(ColourOf(c));
    }
    HandOver(robots);
    RunFor(1.5);  // destruction and closing up
    batch.clear();
  };
  for (char c : std::string(a.batches)) {
    if (c == ' ') handOver();
    else batch += c;
  }
  handOver();
  EXPECT_EQ(Row(), a.after);
  EXPECT_EQ(Letters(model.Row()), a.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GridModelTest,
    ::testing::Values(Arrivals{"......", "Y B Y", "YYB..."},          // after its colour, the rest moves on
                      Arrivals{"YYBR..", "Y", "BR...."},              // the third of a run: gone, gaps closed
                      Arrivals{"......", "YYY", "......"},            // three at once
                      Arrivals{"BB....", "BB", "B....."},             // a match inside the batch, one left
                      Arrivals{"YBB...", "B Y", "YY...."},
                      Arrivals{"Y.....", "YYY", "Y....."},            // four: the first three go
                      Arrivals{"YBRG..", "G R", "YBRRGG"},            // full, no match
                      Arrivals{"BBYYR.", "Y", "BBR..."},              // a match in the middle of the row
                      Arrivals{"YBB...", "R Y", "YYBBR."}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace botyard::test

// The autoplayer's picture of the factory row against the factory itself: the same robots handed over in
// the same batches leave the same row, matches, gaps closed and all.
#include "autoplay/GridModel.h"

#include "tests/headless/CoreLoopFixture.h"
#include "tests/support/CaseName.h"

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
  const char* name;
  const char* start;    // the row before, as parked robots
  const char* batches;  // hand-overs, one per word: "YY B" is two yellows together, then a blue
  const char* after;    // what both should show
};
void PrintTo(const Arrivals& a, std::ostream* os) {
  *os << a.name << ": " << a.start << " + \"" << a.batches << "\" -> " << a.after;
}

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
    ::testing::Values(Arrivals{"after its colour the rest moves on", "......", "Y B Y", "YYB..."},
                      Arrivals{"the third of a run goes and the gaps close", "YYBR..", "Y", "BR...."},
                      Arrivals{"three at once", "......", "YYY", "......"},
                      Arrivals{"a match inside the batch leaves one", "BB....", "BB", "B....."},
                      Arrivals{"the blues go then a yellow joins its colour", "YBB...", "B Y", "YY...."},
                      Arrivals{"of four the first three go", "Y.....", "YYY", "Y....."},
                      Arrivals{"full with no match", "YBRG..", "G R", "YBRRGG"},
                      Arrivals{"a match in the middle of the row", "BBYYR.", "Y", "BBR..."},
                      Arrivals{"a yellow joins its colour before the blues", "YBB...", "R Y", "YYBBR."}),
    ByCaseName());

}  // namespace
}  // namespace botyard::test

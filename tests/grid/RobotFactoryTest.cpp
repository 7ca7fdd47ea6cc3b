#include "grid/RobotFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "screens/PanelManager.h"
#include "tests/headless/CoreLoopFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

class RobotFactoryTest : public CoreLoopTest {
 protected:
  // When each of the first tiles of row 0 lost its content.
  std::vector<double> WhenTilesEmptied(int count, double seconds) {
    std::vector<double> at(size_t(count), -1.0);
    const double until = Time::time + seconds;
    while (Time::time < until) {
      engine->Tick(kTick);
      for (int x = 0; x < count; ++x)
        if (at[size_t(x)] < 0 && Tile(x)->IsEmpty()) at[size_t(x)] = Time::time;
    }
    return at;
  }
};

TEST_F(RobotFactoryTest, BuildsTheGridRowByRowAndMovesTheGrabber) {
  Load("core", 4, 4);
  RobotFactory* f = Factory();
  ASSERT_EQ(f->tiles.size(), 16u);
  const float spacing = 1.0f + 1.0f / 0.3f;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      SceneObject* tile = f->tiles[size_t(y * 4 + x)].Get();
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile, f->Tile(x, y)->gameObject());
      EXPECT_TRUE(tile->IsDescendantOf(f->grabber.Get()));
      // Created at (x + x / tileDistance, 1, y), then carried along by the grabber's move.
      const glm::vec3 at = tile->transform.Position();
      EXPECT_NEAR(at.x, -3.8f + spacing * float(x), 1e-4f);
      EXPECT_NEAR(at.y, -4.65f + 1.0f, 1e-4f);
      EXPECT_NEAR(at.z, -6.0f + float(y), 1e-4f);
    }
  EXPECT_NEAR(spacing * 3, 13.0f, 1e-4f);
  EXPECT_EQ(f->emptyTileCount, 4);
  EXPECT_EQ(f->ReturnEmptyTilesCount(), 16);
  // Names follow the column and row; in play an occupied tile is marked.
  EXPECT_EQ(f->Tile(2, 0)->gameObject()->name, "Tile_2_0");
  EXPECT_EQ(f->Tile(3, 3)->gameObject()->name, "Tile_3_3");
}

struct PlacementCase {
  const char* name;
  const char* before;
  char arriving;
  const char* after;
  bool match;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name << ": " << c.before << " + " << c.arriving << " -> " << c.after;
}

class PlacementTable : public CoreLoopTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTable, PlacesTheRobotNextToItsColourInOneRowOfSix) {
  const PlacementCase& c = GetParam();
  Load();
  std::vector<SceneObject*> before = Fill(c.before);
  SceneObject* robot = MakeRobot(c.arriving, {0, 0, 5});
  HandOver({robot});

  EXPECT_EQ(Row(), c.after);
  EXPECT_TRUE(Factory()->WaitingRobots.empty());
  EXPECT_EQ(CountInfo(RobotFactory::kMatchLog), c.match ? 1 : 0);
  EXPECT_EQ(Factory()->destingMatch, c.match);
  // Every robot is still on exactly one tile, the new one included, each tile's colour its robot's.
  std::map<SceneObject*, int> onTiles;
  for (int x = 0; x < 6; ++x) {
    T_tile* t = Tile(x);
    if (SceneObject* r = t->myRobot.Get()) {
      ++onTiles[r];
      EXPECT_EQ(t->placeableObjectType, r->GetComponent<R_Robot>()->placeableObjectType);
    } else {
      EXPECT_TRUE(t->IsEmpty());
    }
  }
  EXPECT_EQ(onTiles[robot], 1);
  for (SceneObject* r : before)
    if (r) {
      EXPECT_EQ(onTiles[r], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(OneRowOfSix, PlacementTable,
                         ::testing::Values(
                             PlacementCase{"beside its colour pushing the rest on", "YYBR..", 'Y', "YYYBR.", true},
                             PlacementCase{"a new colour at the first free tile", "BR....", 'G', "BRG...", false},
                             PlacementCase{"two of a colour", "Y.....", 'Y', "YY....", false},
                             PlacementCase{"after the first of its colour", "YBY...", 'Y', "YYYB..", true},
                             PlacementCase{"two runs of its colour", "YBBY..", 'Y', "YBYYB.", false},
                             PlacementCase{"an empty row", "......", 'Y', "Y.....", false},
                             PlacementCase{"another colour after the row", "Y.....", 'B', "YB....", false},
                             PlacementCase{"the third after a run of two", "BYY...", 'Y', "BYYY..", true},
                             PlacementCase{"four of a colour", "YBYY..", 'Y', "YYYYB.", true}),
                         ByCaseName());

struct TwoRowCase {
  const char* name;
  const char* before[2];
  char arriving;
  const char* after[2];
};
void PrintTo(const TwoRowCase& c, std::ostream* os) {
  *os << c.name << ": " << c.before[0] << "/" << c.before[1] << " + " << c.arriving << " -> " << c.after[0] << "/"
      << c.after[1];
}

class TwoRowPlacement : public CoreLoopTest, public ::testing::WithParamInterface<TwoRowCase> {};

// The exchanges go on through row 1 from the column of the colour's first tile, so the robot pushed off the
// end of row 0 lands there and row 1 moves along; nothing is lost while row 1 has room.
TEST_P(TwoRowPlacement, TheRobotPushedOffRowZeroMovesOnToRowOne) {
  const TwoRowCase& c = GetParam();
  Load("core", 4, 2);
  std::vector<SceneObject*> robots = Fill(c.before[0], 0);
  for (SceneObject* r : Fill(c.before[1], 1)) robots.push_back(r);
  SceneObject* robot = MakeRobot(c.arriving, {0, 0, 5});
  HandOver({robot});
  robots.push_back(robot);

  EXPECT_EQ(Row(0), c.after[0]);
  EXPECT_EQ(Row(1), c.after[1]);
  std::map<SceneObject*, int> onTiles;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      if (SceneObject* r = Tile(x, y)->myRobot.Get()) {
        ++onTiles[r];
        EXPECT_EQ(Tile(x, y)->placeableObjectType, r->GetComponent<R_Robot>()->placeableObjectType);
      }
  for (SceneObject* r : robots)
    if (r) {
      EXPECT_EQ(onTiles[r], 1) << r->name << " is on exactly one tile";
    }
}

INSTANTIATE_TEST_SUITE_P(FourByTwo, TwoRowPlacement,
                         ::testing::Values(
                             TwoRowCase{"the last of row 0 moves to row 1", {"YYBR", "...."}, 'Y', {"YYYB", "R..."}},
                             TwoRowCase{"below the colours first tile", {"BYYR", "...."}, 'Y', {"BYYY", ".R.."}},
                             TwoRowCase{"row 1 moves along", {"YYBR", "G..."}, 'Y', {"YYYB", "RG.."}}),
                         ByCaseName());

TEST_F(RobotFactoryTest, DestroysAMatchOneRobotAfterAnotherThenClosesTheGaps) {
  Load();
  Play();
  std::vector<SceneObject*> row = Fill("YYB...");
  SceneObject* third = MakeRobot('Y', Tile(2)->transform().Position());
  const double matched = Time::time;
  HandOver({third});
  ASSERT_EQ(Row(), "YYYB..");
  Ref<SceneObject> blue = row[2];

  std::vector<double> emptied;
  std::vector<int> doorStates;
  std::vector<Ref<SceneObject>> matchedRobots{row[0], row[1], third};
  double closed = -1.0;
  bool pendingUntilClosed = true;
  while (Time::time < matched + 1.5) {
    engine->Tick(kTick);
    for (int x = int(emptied.size()); x < 3 && Tile(x)->myRobot.Get() != matchedRobots[size_t(x)].Get(); ++x) {
      emptied.push_back(Time::time - matched);
      doorStates.push_back(Tile(x)->anim[0]->GetInteger("state"));
    }
    if (closed < 0 && Tile(0)->myRobot == blue) closed = Time::time - matched;
    if (closed < 0) pendingUntilClosed = pendingUntilClosed && Factory()->destingMatch;
  }
  ASSERT_EQ(emptied.size(), 3u);
  const double expected[] = {0.3, 0.5, 0.7};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(emptied[i], expected[i], kTick + 1e-6) << "robot " << i;
    EXPECT_EQ(doorStates[i], 0) << "the doors open under a destroyed robot";
  }
  EXPECT_NEAR(closed, 1.0, kTick + 1e-6);
  EXPECT_TRUE(pendingUntilClosed);
  EXPECT_FALSE(Factory()->destingMatch);
  EXPECT_EQ(Row(), "B.....");
  // Moved at once, unturned and standing; the matched robots are gone.
  EXPECT_EQ(blue->transform.Position(), Tile(0)->transform().Position());
  EXPECT_EQ(blue->GetComponent<AnimationController>()->GetInteger("state"), 0);
  for (auto& r : matchedRobots) EXPECT_EQ(r.Get(), nullptr);
  EXPECT_EQ(CountInfo(RobotFactory::kMatchLog), 1);
}

struct FourthYellowCase {
  const char* when;
  double later;       // seconds after the match that the fourth yellow is handed over
  double emptied[3];  // when the three matched tiles lose their robots, counted from the match
};
void PrintTo(const FourthYellowCase& c, std::ostream* os) { *os << c.when; }

class FourthYellow : public RobotFactoryTest, public ::testing::WithParamInterface<FourthYellowCase> {};

TEST_P(FourthYellow, StartsASecondDestructionOfTheSameThreeAndEndsInColumnZero) {
  const FourthYellowCase& c = GetParam();
  Load();
  Play();
  std::vector<SceneObject*> row = Fill("YY....");
  const Ref<SceneObject> first(row[0]);  // destroyed on the way: held by a Ref, never by the raw pointer
  SceneObject* third = MakeRobot('Y');
  SceneObject* fourth = MakeRobot('Y');
  const double matched = Time::time;
  if (c.later == 0.0) {
    HandOver({third, fourth});
  } else {
    HandOver({third});
    RunFor(c.later);
    HandOver({fourth});
  }
  EXPECT_EQ(Row(), "YYYY..") << c.when;
  EXPECT_EQ(CountInfo(RobotFactory::kMatchLog), 2) << c.when;

  // Both routines walk the same three tiles: each destroys what the other has not reached yet and passes
  // the rest without waiting.
  std::vector<double> at = WhenTilesEmptied(3, 1.6);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(at[i] - matched, c.emptied[i], kTick + 1e-6) << c.when << ", tile " << i;
  EXPECT_EQ(Row(), "Y.....") << c.when;
  EXPECT_EQ(Tile(0)->myRobot.Get(), fourth) << c.when;
  EXPECT_EQ(first.Get(), nullptr) << c.when;
  EXPECT_FALSE(Factory()->destingMatch) << c.when;
}

INSTANTIATE_TEST_SUITE_P(Arrivals, FourthYellow,
                         ::testing::Values(FourthYellowCase{"in the same hand-over", 0.0, {0.3, 0.3, 0.5}},
                                           FourthYellowCase{"0.1 s after the match", 0.1, {0.3, 0.4, 0.5}}),
                         ByCaseName(&FourthYellowCase::when));

TEST_F(RobotFactoryTest, ClosingTheGapsKeepsEveryRowInOrder) {
  Load("core", 6, 2);
  std::vector<SceneObject*> row0 = Fill("Y.B.RG", 0);
  std::vector<SceneObject*> row1 = Fill(".G..Y.", 1);
  Factory()->destingMatch = true;
  Factory()->MoveRemainingShapes();
  EXPECT_EQ(Row(0), "YBRG..");
  EXPECT_EQ(Row(1), "GY....");
  EXPECT_EQ(Tile(1, 0)->myRobot.Get(), row0[2]);
  EXPECT_EQ(Tile(3, 0)->myRobot.Get(), row0[5]);
  EXPECT_EQ(Tile(1, 1)->myRobot.Get(), row1[4]);
  EXPECT_EQ(row0[5]->transform.Position(), Tile(3, 0)->transform().Position());
  EXPECT_FALSE(Factory()->destingMatch);
  EXPECT_EQ(CountInfo(RobotFactory::kMatchLog), 0) << "no match test follows a gap closing";
}

TEST_F(RobotFactoryTest, AFullGridIsLostAtTheNextTestAndShowsTheGameOverPanelTwoSecondsLater) {
  Load();
  Play();
  RunFor(0.4);  // the test runs on whole seconds from the first frame
  Fill("YBRGYB");
  double lost = -1.0;
  while (lost < 0 && Time::time < 3.0) {
    engine->Tick(kTick);
    if (State() == GameState::GameOver) lost = Time::time;
  }
  ASSERT_GT(lost, 1.0);
  EXPECT_LE(lost, 1.0 + 2 * kTick) << "first test one second after the factory started";
  EXPECT_TRUE(Factory()->allTilesFilled);
  PanelManager* pm = Game()->panelManager.Get();
  EXPECT_TRUE(Factory()->Explosionvfx->activeSelf());
  EXPECT_FALSE(Factory()->uildver->activeSelf());
  RunFor(2.0 - kTick * 1.5);
  EXPECT_TRUE(pm->hudPanel->activeSelf());
  EXPECT_FALSE(pm->gameOverPanel->activeSelf());
  Frames(2);
  EXPECT_FALSE(pm->hudPanel->activeSelf());
  EXPECT_TRUE(pm->gameOverPanel->activeSelf());
}

TEST_F(RobotFactoryTest, APendingMatchHoldsOffTheLossOfAGridItFilled) {
  Load();
  Play();
  Fill("YYBRG.");
  HandOver({MakeRobot('Y')});
  ASSERT_EQ(Row(), "YYYBRG");
  ASSERT_TRUE(Factory()->CheckingAllFilled());
  RunFor(3.0);
  EXPECT_EQ(State(), GameState::Play);
  EXPECT_EQ(Row(), "BRG...");
}

TEST_F(RobotFactoryTest, AFullRowZeroAloneDoesNotLoseAndARobotOfANewColourFindsNoTile) {
  Load("core", 6, 2);
  Play();
  Fill("YBYBYB");
  SceneObject* red = MakeRobot('R', {0, 0, 5});
  HandOver({red});
  EXPECT_EQ(Row(), "YBYBYB");
  EXPECT_TRUE(Factory()->WaitingRobots.empty());
  EXPECT_EQ(red->transform.Position(), glm::vec3(0, 0, 5));
  RunFor(2.5);
  EXPECT_EQ(State(), GameState::Play);
}

TEST_F(RobotFactoryTest, ALossAfterAWinWasScheduledStaysALoss) {
  Load();
  Play();
  // Nothing left to deal with: counting off one more robot schedules the win 2 s ahead.
  SceneObject* last = MakeRobot('B');
  Level()->spawnedRobots.push_back(last);
  Level()->tatahadBelen = 1;
  Level()->RemoveRobot(last);
  RunFor(0.2);
  Fill("YBRGYB");
  RunFor(1.0);
  ASSERT_EQ(State(), GameState::GameOver);
  RunFor(3.0);
  EXPECT_EQ(State(), GameState::GameOver);
  PanelManager* pm = Game()->panelManager.Get();
  EXPECT_TRUE(pm->gameOverPanel->activeSelf());
  EXPECT_FALSE(pm->levelCompletePanel->activeSelf());
}

// The full-grid test runs only in play: a grid that fills after a win or a tower loss loses nothing more.
TEST_F(RobotFactoryTest, AFullGridOutsidePlayLosesNothing) {
  for (GameState after : {GameState::Completed, GameState::GameOver}) {
    SCOPED_TRACE(int(after));
    Load();
    Play();
    Game()->gameState = after;
    Fill("YBRGYB");
    RunFor(2.5);
    EXPECT_EQ(State(), after);
    EXPECT_FALSE(Game()->panelManager->gameOverPanel->activeSelf());
    EXPECT_FALSE(Factory()->Explosionvfx->activeSelf());
  }
}

// A robot pushed off the end of a full row is destroyed as a matched robot is, never left standing.
TEST_F(RobotFactoryTest, ARobotPushedOffTheLastColumnIsDestroyed) {
  Load("core", 4, 1);
  Play();
  std::vector<SceneObject*> row = Fill("YYBR");
  Ref<SceneObject> red = row[3];
  Level()->tatahadBelen = 5;
  Level()->spawnedRobots.push_back(red);
  HandOver({MakeRobot('Y')});
  EXPECT_EQ(Row(), "YYYB");
  for (int x = 0; x < 4; ++x) EXPECT_NE(Tile(x)->myRobot.Get(), red.Get());
  // Counted off the level at once, gone half a second later.
  EXPECT_TRUE(Level()->spawnedRobots.empty());
  EXPECT_EQ(Level()->tatahadBelen, 4);
  RunFor(0.5 + kTick);
  EXPECT_EQ(red.Get(), nullptr);
  RunFor(1.0);
  EXPECT_EQ(Row(), "B...");
}

// An insertion column past the grid never writes outside it and always empties the waiting list.
TEST_F(RobotFactoryTest, ARobotArrivingBehindGapsOfAPendingDestructionWaitsForTheGapsToClose) {
  Load("core", 4, 1);
  Play();
  std::vector<SceneObject*> row = Fill("YYB.");
  HandOver({MakeRobot('Y')});
  ASSERT_EQ(Row(), "YYYB");
  RunFor(0.35);
  ASSERT_EQ(Row(), ".YYB");  // the first robot of the match is gone; its gap stays open until 1.0 s

  SceneObject* blue = MakeRobot('B', {0, 0, 3});
  HandOver({blue});
  EXPECT_TRUE(Factory()->WaitingRobots.empty());
  EXPECT_EQ(Row(), ".YYB");
  ASSERT_EQ(Factory()->SetAside().size(), 1u);
  EXPECT_EQ(blue->Parent(), Factory()->gameObject()) << "the factory holds it meanwhile";

  RunFor(0.7);
  EXPECT_EQ(Row(), "BB..");
  EXPECT_EQ(Tile(0)->myRobot.Get(), row[2]);
  EXPECT_EQ(Tile(1)->myRobot.Get(), blue);
  EXPECT_TRUE(Factory()->SetAside().empty());
}

TEST_F(RobotFactoryTest, WithNoDestructionPendingAnInsertionPastTheGridTakesTheFirstFreeTileOrNone) {
  Load("core", 4, 2);
  // Row 0 full with blue at its end: nowhere to go, not placed.
  Fill("YRGB", 0);
  SceneObject* blue = MakeRobot('B', {0, 0, 3});
  HandOver({blue});
  EXPECT_EQ(Row(0), "YRGB");
  EXPECT_EQ(Row(1), "....");
  EXPECT_TRUE(Factory()->WaitingRobots.empty());
  EXPECT_TRUE(Factory()->SetAside().empty());
  EXPECT_EQ(blue->transform.Position(), glm::vec3(0, 0, 3));

  // More of a colour in row 1 than room behind its run in row 0: the first free tile of row 0.
  Fill("YB..", 0);
  Fill("YYY.", 1);
  SceneObject* yellow = MakeRobot('Y');
  HandOver({yellow});
  EXPECT_EQ(Row(0), "YBY.");
  EXPECT_EQ(Row(1), "YYY.");
  EXPECT_EQ(Tile(2, 0)->myRobot.Get(), yellow);
}

}  // namespace
}  // namespace botyard::test

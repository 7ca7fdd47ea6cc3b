// What the player sees around a throw on the shipped game scene: rings under the robots a throw would take,
// the count over the hook at each catch, and the warning of a factory one tile from full.
#include <gmock/gmock.h>

#include "grid/AimMarker.h"
#include "grid/H_hook.h"
#include "grid/Levell.h"
#include "grid/RobotFactory.h"
#include "grid/T_tile.h"
#include "platform/core/Content.h"
#include "platform/core/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/WorldText.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

// Tests the feedback around a throw by setting up robots or tiles directly in the loaded game
// scene. SetUp brings the game into play and finds the hook and the aim marker; Row then places
// robots at known distances from that hook. The marker is asked for its catch or watched through
// its rings, while the catch count, the match label and the full-factory warning are brought on by
// calling the hook or factory, or by writing tile types.
class AimAndCatchFeedbackTest : public ScreensTest {
 protected:
  void SetUp() override {
    StartEngine();
    Settings::SetInt("LevelUp", 1);
    Load("game");
    Frames(3);  // in play, before the wave's first robot
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `hook` and
    // `marker` without checking them.
    ASSERT_TRUE(Game()->CheckState(GameState::Play));
    hook = H_hook::instance.Get();
    ASSERT_NE(hook, nullptr);
    marker = Engine::FindObjectOfType<AimMarker>();
    ASSERT_NE(marker, nullptr);
  }
  // Robots standing in a row ahead of the hook ('.' leaves a gap), listed as walking robots of the level.
  std::vector<SceneObject*> Row(const std::string& colours, float x = 0.0f) {
    // Holds robots only: a gap uses up a place in the row but no entry here, so an index into the
    // result counts robots, not characters.
    std::vector<SceneObject*> out;
    const glm::vec3 from = hook->transform().Position();
    for (size_t i = 0; i < colours.size(); ++i) {
      const char* name = colours[i] == 'Y' ? "RobotYellow" : colours[i] == 'B' ? "RobotBlue" : nullptr;
      if (!name) continue;
      // Places lie 3, 5.5, 8 and so on ahead of the hook along z, and `x` moves the whole row
      // sideways.
      SceneObject* r = Engine::Clone(engine->GetContent().FindTemplate(name), from + glm::vec3(x, 0, 3.0f + 2.5f * i));
      Levell::instance.Get()->spawnedRobots.push_back(r);
      out.push_back(r);
    }
    return out;
  }

  H_hook* hook = nullptr;
  AimMarker* marker = nullptr;
};

struct AimCase {
  const char* name;
  const char* row;
  float aside;
  int freeTiles;  // -1: as the factory has them
  // Indexes into the robots Row returns, nearest first.
  std::vector<int> caught;
};
// Found by GoogleTest through the argument's type, so a failing case is printed by name and row.
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name << ": " << c.row; }

class AimMarkerCases : public AimAndCatchFeedbackTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimMarkerCases, MarksWhatTheHookWouldTake) {
  const AimCase& c = GetParam();
  const std::vector<SceneObject*> row = Row(c.row, c.aside);
  if (c.freeTiles >= 0) {
    RobotFactory* f = RobotFactory::instance.Get();
    // Fills free tiles until only `freeTiles` are left. Both loops test `left`, so reaching the
    // number ends the outer one as well. Red is a colour Row never places.
    int left = f->ReturnEmptyTilesCount();
    for (int x = 0; x < f->gridSizeX && left > c.freeTiles; ++x)
      for (int y = 0; y < f->gridSizeY && left > c.freeTiles; ++y)
        if (T_tile* t = f->Tile(x, y); t && t->IsEmpty()) {
          t->placeableObjectType = PlaceableObjectType::red_Robot;
          --left;
        }
  }
  std::vector<SceneObject*> expected;
  for (int i : c.caught) expected.push_back(row[size_t(i)]);
  // Compares the order too: the marker has to list the robots from the nearest outwards.
  EXPECT_EQ(marker->WouldCatch(), expected) << c.row;
}

// The sideways limit is only bracketed: 0.6 still catches and 2.5 does not. In "BYY" the run ends
// after the first robot because the colour changes, not because of the offset.
INSTANTIATE_TEST_SUITE_P(
    Rows, AimMarkerCases,
    ::testing::Values(AimCase{"the run of one colour", "YYB", 0, -1, {0, 1}},
                      AimCase{"another colour ends the run", "YBY", 0, -1, {0}},
                      AimCase{"three at the most", "YYYY", 0, -1, {0, 1, 2}},
                      AimCase{"a little aside still in line", "BYY", 0.6f, -1, {0}},
                      AimCase{"too far aside none", "YY", 2.5f, -1, {}},
                      AimCase{"one free tile one robot", "YYY", 0, 1, {0}}),
    ByCaseName());

TEST_F(AimAndCatchFeedbackTest, RingsShowOnlyWhileAimingWithTheHookAtRest) {
  Row("YY");
  // Holding the pointer down is aiming, and letting it go throws. Queued input needs the frame
  // after it to take effect. With two robots in the row the third ring has nothing to mark.
  Input::QueuePointerDown({540, 900});
  Frames(1);
  EXPECT_TRUE(marker->marks[0].Get()->activeSelf());
  EXPECT_TRUE(marker->marks[1].Get()->activeSelf());
  EXPECT_FALSE(marker->marks[2].Get()->activeSelf());
  Input::QueuePointerUp();
  Frames(1);
  EXPECT_FALSE(marker->marks[0].Get()->activeSelf()) << "thrown: nothing more to aim";
}

TEST_F(AimAndCatchFeedbackTest, EachCatchShowsHowManyTheHookHolds) {
  const std::vector<SceneObject*> row = Row("YY");
  hook->Shidelt();
  // The trigger is called by hand, so both catches happen without a frame passing and both labels
  // are there to be read.
  hook->OnTriggerEnter(row[0]->GetComponent<Collider>());
  hook->OnTriggerEnter(row[1]->GetComponent<Collider>());
  std::vector<std::string> shown;
  for (WorldText* t : Engine::FindObjectsOfType<WorldText>()) shown.push_back(t->text);
  // The exact match also requires that the scene holds no other WorldText at this point.
  EXPECT_THAT(shown, ::testing::UnorderedElementsAre("1/3", "2/3"));
}

TEST_F(AimAndCatchFeedbackTest, AMatchSaysSoOverItsMiddleTile) {
  RobotFactory* f = RobotFactory::instance.Get();
  // The run covers x 0 to 2 of the first row, so its middle is tile (1, 0) although the check
  // starts from (0, 0).
  for (int x = 0; x < 3; ++x) f->Tile(x, 0)->placeableObjectType = PlaceableObjectType::yellow_Robot;
  f->CheckForMatchingTiles(0, 0, PlaceableObjectType::yellow_Robot);
  WorldText* label = nullptr;
  for (WorldText* t : Engine::FindObjectsOfType<WorldText>())
    if (t->text == "MATCH!") label = t;
  ASSERT_NE(label, nullptr);
  const glm::vec3 middle = f->Tile(1, 0)->transform().Position();
  EXPECT_NEAR(label->transform().Position().x, middle.x, 1e-4f);
}

TEST_F(AimAndCatchFeedbackTest, OneFreeTileLeftRaisesTheWarning) {
  RobotFactory* f = RobotFactory::instance.Get();
  std::vector<T_tile*> empty;
  for (int x = 0; x < f->gridSizeX; ++x)
    for (int y = 0; y < f->gridSizeY; ++y)
      if (T_tile* t = f->Tile(x, y)) empty.push_back(t);
  // Writing `i + 2 < size` avoids the unsigned wrap that `size - 2` would give on a short list.
  // With six tiles it fills 0 to 3 and leaves 4 and 5 free.
  for (size_t i = 0; i + 2 < empty.size(); ++i) empty[i]->placeableObjectType = PlaceableObjectType::red_Robot;
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/HUD/FactoryWarning/Sign")) << "two free tiles";
  // Takes the first of the two tiles left, so just the last one in the list stays free.
  empty[empty.size() - 2]->placeableObjectType = PlaceableObjectType::blue_Robot;
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/HUD/FactoryWarning/Sign"));
  // One tile is still free here, so it is the end of play that takes the sign down.
  Game()->SetState(GameState::GameOver);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/HUD/FactoryWarning/Sign"));
}

}  // namespace
}  // namespace botyard::test

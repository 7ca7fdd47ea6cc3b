// The tower: damage, its bar and number, breaking, and the loss of the level by the towers' summed health.
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "grid/Levell.h"
#include "grid/R_Robot.h"
#include "grid/TowerController.h"
#include "movement/BadFollower.h"
#include "platform/core/Content.h"
#include "platform/physics/Collider.h"
#include "platform/services/Sound.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

// The tests never set the tower's colours, so these two stand for its defaults.
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

void ExpectColour(const glm::vec4& got, const glm::vec4& want, const std::string& where) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << where << " component " << i;
}

// Each test starts in play with the HUD showing in place of the home panel, so that a later change
// of panels can be seen, and with a level that has no tower until Tower adds one.
class TowerControllerTest : public GameTest {
 protected:
  void SetUp() override {
    Load();
    Game()->gameState = GameState::Play;
    Panel("HomePanel")->SetActive(false);
    Panel("HUD")->SetActive(true);
    levelObject = Engine::CreateObject("Level");
    level = levelObject->AddComponent<Levell>();
  }
  // A tower below the level, with its bar holder hidden as authored.
  TowerController* Tower(const std::string& name, float totalhealth) {
    // The tower goes below whatever levelObject points to at the call, so a test that makes a new
    // level must set levelObject before it asks for towers.
    SceneObject* t = Engine::CreateObject(name, levelObject);
    t->tag = "Shield";
    t->AddComponent<BoxCollider>()->isTrigger = true;
    auto* tower = t->AddComponent<TowerController>();
    tower->totalhealth = totalhealth;
    tower->destroyvfx = engine->GetContent().FindTemplate("Break");
    SceneObject* bar = Engine::CreateObject(name + "Bar");
    tower->healthbar = bar;
    tower->healthUI = Engine::CreateObject("Fill", bar)->AddComponent<UiImage>();
    tower->percentage = Engine::CreateObject("Number", bar)->AddComponent<UiText>();
    bar->SetActive(false);
    return tower;
  }
  // Adds each comparison as 0 or 1. Effects count only while they are root objects and carry the
  // template's name.
  int Breaks() const {
    int n = 0;
    for (auto& root : engine->Roots()) n += root->name == "Break";
    return n;
  }

  SceneObject* levelObject = nullptr;
  Levell* level = nullptr;
};

// With the default colours the bar is green down to the threshold and fades to red below it.
TEST_F(TowerControllerTest, TheBarFillsAndColoursByTheHealthFraction) {
  struct Case {
    float health;
    float threshold;
    float fill;
    glm::vec4 colour;
    const char* number;
  };
  // With 1.5 of 10 the fraction 0.15 is half the threshold of 0.3, so the colour is halfway from
  // red to green, and the number drops its decimals to 1. Exactly on the threshold, 3 of 10, the
  // bar is still green; health 0 is red even with a threshold of 0.
  const std::vector<Case> cases = {
      {10.0f, 0.3f, 1.0f, kGreen, "10"},  {5.0f, 0.3f, 0.5f, kGreen, "5"},
      {3.0f, 0.3f, 0.3f, kGreen, "3"},    {1.5f, 0.3f, 0.15f, {0.5f, 0.5f, 0, 1}, "1"},
      {0.0f, 0.3f, 0.0f, kRed, "0"},      {0.0f, 0.0f, 0.0f, kRed, "0"},
      {5.0f, 1.0f, 0.5f, {0.5f, 0.5f, 0, 1}, "5"}, {10.0f, 1.0f, 1.0f, kGreen, "10"},
  };
  TowerController* tower = Tower("Tower", 10.0f);
  // The first frame sets the health from totalhealth, so it has to pass before the cases write
  // their own.
  Frames(1);
  for (const Case& c : cases) {
    std::string where = "health " + std::to_string(c.health) + " threshold " + std::to_string(c.threshold);
    tower->health = c.health;
    tower->midHealthThreshold = c.threshold;
    tower->UpdateHealthBar();
    EXPECT_NEAR(tower->healthUI->fillAmount, c.fill, 1e-6f) << where;
    ExpectColour(tower->healthUI->color, c.colour, where);
    EXPECT_EQ(tower->percentage->text, c.number) << where;
  }
}

TEST_F(TowerControllerTest, TheFirstHitShowsTheBarAtNineAndAHalfOfTen) {
  TowerController* tower = Tower("Tower", 10.0f);
  Frames(1);
  EXPECT_EQ(tower->health, 10.0f);
  EXPECT_EQ(level->levelHealth, 10.0f);
  EXPECT_FALSE(tower->healthbar->activeSelf());
  tower->GetDamage(0.5f);
  EXPECT_TRUE(tower->healthbar->activeSelf());
  EXPECT_NEAR(tower->healthUI->fillAmount, 0.95f, 1e-6f);
  // 9.5 is cut to 9, not rounded up.
  EXPECT_EQ(tower->percentage->text, "9");
  EXPECT_EQ(level->levelHealth, 9.5f);
}

TEST_F(TowerControllerTest, ATowerWithoutHealthShowsAnEmptyBarNotANumberThatIsNone) {
  TowerController* tower = Tower("Tower", 0.0f);
  Frames(1);
  EXPECT_EQ(tower->healthUI->fillAmount, 0.0f);
  // Zero divided by zero is not a number and would spread into the colour; a tower with
  // totalhealth 0 has to give fraction 0 instead.
  EXPECT_FALSE(std::isnan(tower->healthUI->color.x));
  ExpectColour(tower->healthUI->color, kRed, "empty");
  EXPECT_EQ(tower->percentage->text, "0");
}

TEST_F(TowerControllerTest, TheTwentiethHitOnATowerOfTenLosesTheLevelAndThePanelsChangeOneSecondLater) {
  TowerController* tower = Tower("Tower", 10.0f);
  Frames(1);
  // Nineteen hits of 0.5 take 9.5 and leave 0.5. Halves are exact in a float, so the twentieth
  // lands on exactly 0.
  for (int i = 0; i < 19; ++i) tower->GetDamage(0.5f);
  EXPECT_EQ(Game()->gameState, GameState::Play);
  EXPECT_EQ(Game()->lossCause, LossCause::None);
  EXPECT_TRUE(tower->gameObject()->activeSelf());
  tower->GetDamage(0.5f);
  const double lost = Time::time;
  // The state, its cause and the hidden tower are there as soon as the call returns; just the
  // panels wait.
  EXPECT_EQ(Game()->gameState, GameState::GameOver);
  EXPECT_EQ(Game()->lossCause, LossCause::TowerDestroyed);
  EXPECT_FALSE(tower->gameObject()->activeSelf());
  EXPECT_EQ(tower->health, 0.0f);
  EXPECT_EQ(Breaks(), 2);  // once as the level is lost, once as the tower's own health is gone
  double shown = TimeWhen([] { return Panel("GameOverPanel")->activeSelf(); });
  EXPECT_NEAR(shown - lost, 1.0, kFrame + 1e-6);
  EXPECT_FALSE(Panel("HUD")->activeSelf());
}

TEST_F(TowerControllerTest, TwoTowersLoseTheLevelOnlyWhenTheirSummedHealthIsUsedUp) {
  struct Case {
    const char* name;
    bool alternate;
  };
  for (Case c : {Case{"all on the first, then the second", false}, Case{"alternating", true}}) {
    SCOPED_TRACE(c.name);
    // The first case ends in a loss, so play, cause and level are all set up anew for the second.
    Game()->gameState = GameState::Play;
    Game()->lossCause = LossCause::None;  // the same manager plays both cases
    levelObject = Engine::CreateObject("Level");
    level = levelObject->AddComponent<Levell>();
    TowerController* a = Tower("A", 5.0f);
    TowerController* b = Tower("B", 5.0f);
    Frames(1);
    EXPECT_EQ(level->levelHealth, 10.0f);
    for (int hit = 1; hit <= 19; ++hit) {
      // Both orders give a ten hits and b nine: 1 to 10 and 11 to 19 in the first case, the odd
      // and the even hits in the second. So a is at 0 and b holds the last 0.5.
      TowerController* target = c.alternate ? (hit % 2 ? a : b) : (hit <= 10 ? a : b);
      target->GetDamage(0.5f);
      ASSERT_EQ(Game()->gameState, GameState::Play) << hit;
    }
    EXPECT_FALSE(a->gameObject()->activeSelf());  // broke on its own, the level went on
    EXPECT_EQ(Game()->lossCause, LossCause::None) << "a broken tower alone loses nothing";
    EXPECT_TRUE(b->gameObject()->activeSelf());
    b->GetDamage(0.5f);
    EXPECT_EQ(Game()->gameState, GameState::GameOver);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    Engine::Destroy(levelObject);
    Frames(1);
  }
}

// The crack shows one more piece each time the share of health lost asks for one: the first hit already
// shows a piece, the last hit before the fall shows them all.
TEST_F(TowerControllerTest, TheCrackGrowsPieceByPieceAsHealthFalls) {
  struct Case {
    float totalhealth;
    int hits;
    int shown;  // of four pieces
  };
  const Case cases[] = {{10, 0, 0}, {10, 1, 1}, {10, 5, 1}, {10, 6, 2}, {10, 10, 2}, {10, 11, 3}, {10, 19, 4},
                        {1, 1, 2}, {2.5f, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hits) + " hits on " + std::to_string(c.totalhealth));
    levelObject = Engine::CreateObject("Level");
    level = levelObject->AddComponent<Levell>();
    level->levelHealth = 100.0f;  // another tower keeps the level going
    TowerController* tower = Tower("Tower", c.totalhealth);
    for (int i = 0; i < 4; ++i) {
      SceneObject* piece = Engine::CreateObject("Crack" + std::to_string(i), tower->gameObject());
      piece->SetActive(false);
      tower->cracks.push_back(piece);
    }
    Frames(1);
    for (int i = 0; i < c.hits; ++i) tower->GetDamage(0.5f);
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
      const bool on = tower->cracks[size_t(i)]->activeSelf();
      EXPECT_EQ(on, i < c.shown) << "piece " << i << ": pieces show in order";
      shown += on;
    }
    EXPECT_EQ(shown, c.shown);
    Engine::Destroy(levelObject);
    Frames(1);
  }
}

// The level's last tower breaks through Die, which sounds it; a tower that falls while another still stands
// sounds its break too, and no tower sounds it twice.
TEST_F(TowerControllerTest, EveryTowerThatFallsSoundsItsBreakOnce) {
  TowerController* a = Tower("A", 0.5f);
  TowerController* b = Tower("B", 1.0f);
  Frames(1);
  auto breaks = [] {
    const auto& effects = Sound::Recorder()->effects;
    return std::count_if(effects.begin(), effects.end(), [](const auto& e) { return e.name == "tower_break"; });
  };
  ASSERT_EQ(breaks(), 0);
  a->GetDamage(0.5f);
  ASSERT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(Game()->gameState, GameState::Play);
  EXPECT_EQ(breaks(), 1) << "the first tower fell while the second stands";
  b->GetDamage(0.5f);
  EXPECT_EQ(breaks(), 1) << "a hit is not a fall";
  b->GetDamage(0.5f);
  EXPECT_EQ(Game()->gameState, GameState::GameOver);
  EXPECT_EQ(breaks(), 2) << "the last tower, once";
}

// The last robot both empties the level's list (which schedules the win) and breaks the last tower.
TEST_F(TowerControllerTest, ALevelLostByItsLastRobotAtTheTowerIsNeverWonAfterwards) {
  // Worth a single robot's hit, so one touch is enough to break it.
  TowerController* tower = Tower("Tower", 0.5f);
  SceneObject* robot = Engine::CreateObject("Robot");
  robot->tag = "robot";
  robot->AddComponent<CapsuleCollider>();
  robot->AddComponent<BadFollower>();
  auto* r = robot->AddComponent<R_Robot>();
  level->spawnedRobots.push_back(robot);
  level->tatahadBelen = 1;
  Frames(1);

  r->OnTriggerEnter(tower->GetComponent<Collider>());
  EXPECT_EQ(Game()->gameState, GameState::GameOver);
  // Long enough for a win scheduled 2 s ahead to come due; the lost state has to hold it off.
  RunUntil(Time::time + 4.0);
  EXPECT_EQ(Game()->gameState, GameState::GameOver);
  EXPECT_TRUE(Panel("GameOverPanel")->activeSelf());
  EXPECT_FALSE(Panel("LevelCompletePanel")->activeSelf());
  EXPECT_FALSE(Panel("HUD")->activeSelf());
}

}  // namespace
}  // namespace botyard::test

// Gems that fly from a play-field object to the HUD's coin counter and count a coin there, and the bursts
// of UI coins that spread around a spreader and home in on its target.
#include "platform/core/Input.h"
#include "tests/screens/ScreensFixture.h"

#include "flow/TapticManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/Camera.h"
#include "screens/Coin.h"
#include "screens/Gem.h"
#include "screens/SpreadCollectable.h"
#include "screens/UICoin.h"

namespace botyard::test {
namespace {

using GemTest = ScreensTest;

// Every test gets its spreader through Spreader(), which also loads the scene, so it must be
// called before Target() or FlyingCoins().
class SpreadTest : public ScreensTest {
 protected:
  // The level-complete panel's spreader and coin counter, shown; the panel's own reveal is over.
  SpreadCollectable* Spreader() {
    Load();
    // The recording backend stands in for the device's haptics, so a test can read from
    // device.played which taps were asked for and how many.
    Haptics::SetBackend(&device);
    At("Canvas/LevelCompletePanel")->SetActive(true);
    RunFor(1.1);
    return At("Canvas/LevelCompletePanel/Reward/Spreader")->GetComponent<SpreadCollectable>();
  }
  static SceneObject* Target() { return At("Canvas/LevelCompletePanel/TotalCoins"); }
  // Searches the scene afresh on each call. The pointers hold only until a coin removes itself, so
  // a test that runs past that point keeps a Ref or asks again.
  static std::vector<UICoin*> FlyingCoins() { return Engine::FindObjectsOfType<UICoin>(); }
  RecordingHaptics device;
};

// The gem's canvas position for a world point, worked out by hand: the camera's pixel, scaled to canvas
// units (a canvas unit is a reference pixel; the canvas fits 1080×1920 into the screen).
glm::vec2 ExpectedCanvasPoint(const glm::vec3& world) {
  // On a 1200×1200 screen the scale is min(1.11, 0.625) = 0.625, so pixel 600 is canvas unit 960.
  // On 540×960 it is 0.5, and pixel 270 is unit 540.
  const glm::vec3 pixel = Camera::Main()->WorldToScreenPoint(world);
  const float scale = std::min(Screen::width / 1080.0f, Screen::height / 1920.0f);
  return glm::vec2(pixel) / scale;
}

TEST_F(GemTest, AGemStartsWhereTheObjectIsOnScreenAtAnyScreenSize) {
  // The reference size, the same shape at half size, and a square screen where the height alone
  // decides the scale.
  for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(540, 960), glm::ivec2(1200, 1200)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    Screen::width = size.x;
    Screen::height = size.y;
    StartEngine();
    Load();
    Frames(1);  // the canvas sizes itself to the screen
    SceneObject* source = At("PayingRobot");
    // Switching the robot on sends the gem within the call. No frame runs before the checks, so
    // they see its starting point and not a step of its flight.
    source->SetActive(true);
    std::vector<Gem*> gems = Engine::FindObjectsOfType<Gem>();
    ASSERT_EQ(gems.size(), 1u);
    SceneObject* gem = gems[0]->gameObject();
    EXPECT_EQ(gem->Parent(), At("Canvas/GUI"));
    const glm::vec2 expected = ExpectedCanvasPoint(source->transform.Position());
    EXPECT_NEAR(gem->transform.Position().x, expected.x, 0.01f);
    EXPECT_NEAR(gem->transform.Position().y, expected.y, 0.01f);
    // The camera's pixel carries the depth in z. That depth must not reach the gem, which lies
    // flat in its canvas parent.
    EXPECT_EQ(gem->transform.localPosition.z, 0.0f);
    EXPECT_EQ(gem->transform.localScale, glm::vec3(1.0f));
  }
}

TEST_F(GemTest, AGemFliesStraightToTheCounterIn0_3sAndCountsOneCoinThere) {
  StartEngine();
  // A stored total of 10 keeps the two counts apart: the level's own coins go from 0 to 1 while
  // the total goes from 10 to 11.
  Settings::SetInt("Coin", 10);
  Load();
  // The HUD has to be up first, as its coin text follows changes only while it is shown.
  At("Canvas/HUD")->SetActive(true);
  Frames(1);
  At("PayingRobot")->SetActive(true);
  SceneObject* gem = Engine::FindObjectsOfType<Gem>().at(0)->gameObject();
  // The gem destroys itself at the end of the test. The handle turns false then, where the raw
  // pointer would dangle.
  Ref<SceneObject> gemRef(gem);
  const glm::vec3 from = gem->transform.Position();
  const glm::vec3 to = At("Canvas/HUD/CoinCounter")->transform.Position();
  const double start = Time::time;

  // Moving the counter during the flight does not bend it: the target was read at the start.
  Frames(2);
  // A gem that kept reading the counter's position would now drift off the line to the old place
  // and fail the distance check below.
  At("Canvas/HUD/CoinCounter")->transform.localPosition += glm::vec3(200, 0, 0);
  double arrived = -1;
  // The one-second limit ends the loop for a gem that never counts. The arrival time then stays at
  // -1 and the timing check fails instead of the test hanging.
  while (arrived < 0 && Time::time < start + 1.0) {
    engine->Tick(kFrame);
    const glm::vec3 p = gemRef->transform.Position();
    // On the straight line from start to counter.
    const glm::vec3 d = glm::normalize(to - from);
    // With d of unit length, the length of the cross product is the gem's distance from the line,
    // however far along it the gem has flown.
    EXPECT_NEAR(glm::length(glm::cross(p - from, d)), 0.0f, 0.05f);
    if (Coins()->LevelCoin() == 1) arrived = Time::time;
  }
  EXPECT_NEAR(arrived - start, 0.3, 2 * kFrame);
  EXPECT_NEAR(glm::distance(gemRef->transform.Position(), to), 0.0f, 1e-3f);
  EXPECT_EQ(Settings::GetInt("Coin"), 11);
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "11");
  EXPECT_TRUE(gemRef->GetComponent<AnimationController>()->enabled());  // the arrival pop
  // Its pop played, the gem goes.
  RunFor(0.5);
  EXPECT_FALSE(gemRef);
}

TEST_F(GemTest, EveryEnableSendsOneGemAndEveryGemCountsExactlyOneCoin) {
  Load();
  SceneObject* source = At("PayingRobot");
  for (int i = 0; i < 5; ++i) {
    // The gem is sent by the switch from off to on, so the robot goes off again in each round. Its
    // gem is still expected to arrive and count.
    source->SetActive(true);
    Frames(3);
    source->SetActive(false);
  }
  RunFor(1.0);
  EXPECT_EQ(Coins()->LevelCoin(), 5);
  EXPECT_EQ(Settings::GetInt("Coin"), 5);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SpreadTest, ABurstHasSpawnCountPlusOneCoinsStartingAtTheSpreader) {
  SpreadCollectable* spreader = Spreader();
  // Minus one gives no coins, zero gives one and nine gives ten.
  for (int count : {-1, 0, 9}) {
    SCOPED_TRACE(count);
    spreader->spawnCount = count;
    spreader->Spawn();
    const auto coins = FlyingCoins();
    ASSERT_EQ(int(coins.size()), count + 1);
    for (UICoin* c : coins) {
      EXPECT_EQ(c->gameObject()->Parent(), spreader->gameObject());
      EXPECT_NEAR(glm::distance(c->transform().Position(), spreader->transform().Position()), 0.0f, 1e-3f);
    }
    RunFor(2.6);  // each coin removes itself 2.5 s after its first frame
    EXPECT_TRUE(FlyingCoins().empty());
  }
}

// The draw is random, so the test can only name the allowed values. Whole numbers are exact in a
// float, which makes == fit here.
TEST_F(SpreadTest, TheRatesAreDrawnOnCreationWhateverWasAuthored) {
  SpreadCollectable* spreader = Spreader();
  EXPECT_TRUE(spreader->speed == 8 || spreader->speed == 9) << spreader->speed;
  EXPECT_TRUE(spreader->spreadSpeed == 2 || spreader->spreadSpeed == 3) << spreader->spreadSpeed;
}

TEST_F(SpreadTest, ACoinSpreadsThenHomesOntoTheTargetsPivotAndPopsItWithALightTap) {
  SpreadCollectable* spreader = Spreader();
  spreader->spawnCount = 0;
  spreader->Spawn();
  Frames(1);
  UICoin* coin = FlyingCoins().at(0);
  Ref<SceneObject> obj(coin->gameObject());
  // The coin draws its own delay, and the rest of the timeline hangs on it: it spreads for one
  // delay and homes in for a second one. The checks fall 0.05 s before the switch, 0.05 s after it
  // and at the end of both phases.
  const float delay = coin->randomDelay;
  EXPECT_GE(delay, 0.8f);
  EXPECT_LE(delay, 1.0f);
  const glm::vec3 spot = coin->spreadPositon;
  EXPECT_LE(std::abs(spot.x), float(spreader->spreadRangeX));
  EXPECT_LE(std::abs(spot.y), float(spreader->spreadRangeY));
  auto* counter = Target()->GetComponent<AnimationController>();

  RunFor(delay - 0.05);  // nearly at its spot, still under the spreader
  EXPECT_TRUE(coin->isSpread);
  // For a spot 100 units out, the coin must be within 21 units of it by now.
  EXPECT_LT(glm::distance(obj->transform.localPosition, spot), glm::length(spot) * 0.2f + 1.0f);
  RunFor(0.1);
  EXPECT_FALSE(coin->isSpread);
  EXPECT_EQ(obj->Parent(), Target());
  // Changing parent is not arriving: the counter's pop and the tap wait until the second phase is
  // over.
  EXPECT_NE(counter->CurrentState(), "CollectableScale");
  EXPECT_TRUE(device.played.empty());

  RunFor(delay - 0.05);  // the second phase: homing in
  EXPECT_LT(glm::length(obj->transform.localPosition), 1.0f);
  EXPECT_EQ(counter->CurrentState(), "CollectableScale");
  EXPECT_EQ(device.played, std::vector<HapticPreset>{HapticPreset::LightImpact});
  // Upright by now.
  EXPECT_NEAR(std::abs(glm::dot(obj->transform.localRotation, glm::quat(1, 0, 0, 0))), 1.0f, 1e-3f);
}

TEST_F(SpreadTest, WithNoSpreadRangeACoinDoesNotMoveSideways) {
  SpreadCollectable* spreader = Spreader();
  spreader->spreadRangeX = 0;
  spreader->spreadRangeY = 0;
  spreader->spawnCount = 3;
  spreader->Spawn();
  // Shorter than the least delay of 0.8 s, so the coins are still spreading whatever they drew.
  RunFor(0.7);
  for (UICoin* c : FlyingCoins()) {
    EXPECT_TRUE(c->isSpread);
    EXPECT_NEAR(glm::length(c->transform().localPosition), 0.0f, 1e-4f);
  }
}

TEST_F(SpreadTest, ALongFrameLandsAHomingCoinExactlyOnThePivot) {
  SpreadCollectable* spreader = Spreader();
  spreader->spawnCount = 0;
  spreader->Spawn();
  // Just past the longest delay of 1 s, so the coin is homing whatever it drew, yet still over a
  // unit from the pivot.
  RunFor(1.05);  // homing now
  UICoin* coin = FlyingCoins().at(0);
  ASSERT_FALSE(coin->isSpread);
  ASSERT_GT(glm::length(coin->transform().localPosition), 1.0f);
  // Unclamped, the step would be 4 or 4.5 times the remaining way and throw the coin far past the
  // pivot.
  engine->Tick(0.5f);  // 0.5 s × 8 or 9 per second: clamped to 1
  EXPECT_EQ(coin->transform().localPosition, glm::vec3(0.0f));
}

TEST_F(SpreadTest, AHalfSizeCoinShrinksJustPastZeroAndStopsThere) {
  SpreadCollectable* spreader = Spreader();
  spreader->startSize = 0.5f;
  spreader->spawnCount = 0;
  spreader->Spawn();
  Frames(1);
  Ref<UICoin> coin(FlyingCoins().at(0));
  EXPECT_EQ(coin->transform().localScale, glm::vec3(0.5f));
  // Homing starts one delay after the coin's first frame, and the shrinking is timed from there.
  const double homing = Time::time + coin->randomDelay;
  double crossed = -1;
  float lowest = 1;
  while (coin && Time::time < homing + 1.3) {
    engine->Tick(kFrame);
    if (!coin) break;
    const float x = coin->transform().localScale.x;
    if (crossed < 0 && x < 0) crossed = Time::time;
    lowest = std::min(lowest, x);
  }
  // Losing one unit of scale per second, a coin of 0.5 reaches zero half a second into homing.
  EXPECT_NEAR(crossed - homing, 0.5, 3 * kFrame);
  EXPECT_LT(lowest, 0.0f);
  // The scale may pass zero by one frame's step at most, so the shrinking has to stop once it is
  // negative.
  EXPECT_GT(lowest, -kFrame - 1e-4f);
}

TEST_F(SpreadTest, ABurstOfTenGivesTenPopsAndTenLightTapsWithinItsArrivalWindow) {
  SpreadCollectable* spreader = Spreader();
  spreader->spawnCount = 9;
  spreader->Spawn();
  const double start = Time::time;
  // Each tap is stamped with the time of the frame it turned up in, so coins landing in the same
  // frame share a stamp.
  std::vector<double> taps;
  while (Time::time < start + 2.6) {
    engine->Tick(kFrame);
    while (taps.size() < device.played.size()) taps.push_back(Time::time - start);
  }
  ASSERT_EQ(taps.size(), 10u);
  for (double t : taps) {
    // A coin arrives after two of its delays: 2 × 0.8 = 1.6 s at the earliest and 2 × 1.0 = 2.0 s
    // at the latest.
    EXPECT_GE(t, 1.6 - 1e-6);
    EXPECT_LE(t, 2.0 + 2 * kFrame);
  }
  EXPECT_TRUE(FlyingCoins().empty());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace botyard::test

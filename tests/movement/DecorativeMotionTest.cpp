// Decorative motion: a random tint, a continuous spin about the object's own axes, and a camera shake that
// always comes back to where the camera stood.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "movement/CameraShake.h"
#include "movement/RandomColor.h"
#include "movement/Rotation.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Settings.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/Harness.h"
namespace botyard::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class DecorTest : public HarnessTest {
 protected:
  DecorTest() : HarnessTest({.content = TestContent("movement/content_decor")}) {}

  void SetUp() override { Load("decor"); }
  // The log is cleared before loading, so the errors a test reads afterwards include those of this
  // scene's load and none from before it.
  void Load(const std::string& scene) {
    log.Clear();
    LoadScene(scene);
  }
  static glm::vec4 ColourOf(const std::string& name) {
    return Engine::Find(name)->GetComponent<MeshRenderer>()->material().color;
  }
  // A fresh tinted object, its fields set before it is created.
  static MeshRenderer* Tinted(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax) {
    SceneObject* o = Engine::CreateObject("Crate");
    // Components are added while the object is inactive, so that no colour is drawn from the
    // default ranges before the fields are set. Activating the object draws the colour at once:
    // callers read it without running a frame.
    o->SetActive(false);
    MeshRenderer* renderer = o->AddComponent<MeshRenderer>();
    RandomColor* c = o->AddComponent<RandomColor>();
    c->hueMin = hMin, c->hueMax = hMax, c->saturationMin = sMin, c->saturationMax = sMax;
    c->valueMin = vMin, c->valueMax = vMax;
    o->SetActive(true);
    return renderer;
  }

};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& why = "") {
  EXPECT_LT(glm::distance(actual, expected), tolerance) << why << ": (" << actual.x << ", " << actual.y << ", "
                                                         << actual.z << ")";
}

// The range test is written as a negated "inside" so that NaN, for which every comparison is
// false, is rejected. The upper bound has a little slack for rounding; alpha must be exactly 1.
bool IsUnitColour(const glm::vec4& c) {
  for (int k = 0; k < 4; ++k)
    if (!(c[k] >= 0.0f && c[k] <= 1.0f + 1e-6f)) return false;
  return c.w == 1.0f;
}

// --- RandomColor -------------------------------------------------------------------------------------

using RandomColorTest = DecorTest;

TEST_F(RandomColorTest, EqualBoundsGiveExactlyThatColourOnThisRendererOnly) {
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  // The largest channel equals the value, 0.8, and the smallest is 0.8 × (1 - 0.5) = 0.4. Hue 0.5
  // is cyan, so red takes the smallest and green and blue the largest.
  const glm::vec4 tinted = ColourOf("Tinted");  // hue 0.5, saturation 0.5, value 0.8
  EXPECT_FLOAT_EQ(tinted.x, 0.4f);
  EXPECT_FLOAT_EQ(tinted.y, 0.8f);
  EXPECT_FLOAT_EQ(tinted.z, 0.8f);
  EXPECT_EQ(tinted.w, 1.0f);
  EXPECT_EQ(ColourOf("Plain"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "the same grey, untouched";
}

TEST_F(RandomColorTest, ADrawStaysWithinItsRangesAndIsKept) {
  std::vector<glm::vec4> colours;
  for (int i = 0; i < 200; ++i) {
    const glm::vec4 c = Tinted(0.1f, 0.15f, 0.2f, 0.4f, 0.6f, 0.8f)->material().color;
    // Undoes the conversion from hue, saturation and value: the largest channel is the value, and
    // the spread divided by the largest is the saturation. Hue times six runs from 0.6 to 0.9
    // here, inside the first sixth of the wheel, where red is largest and blue smallest.
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    ASSERT_TRUE(IsUnitColour(c));
    ASSERT_GE(hi, 0.6f - 1e-5f);  // value
    ASSERT_LE(hi, 0.8f + 1e-5f);
    ASSERT_GE((hi - lo) / hi, 0.2f - 1e-5f);  // saturation
    ASSERT_LE((hi - lo) / hi, 0.4f + 1e-5f);
    ASSERT_TRUE(c.x == hi && c.z == lo) << "a hue between 0.1 and 0.15 is orange: red first, blue last";
    colours.push_back(c);
  }
  EXPECT_NE(colours.front(), colours.back());

  // With full ranges a second draw would almost surely give another colour, so an equal one after
  // frames and a switch off and on shows that the colour is drawn once.
  MeshRenderer* kept = Tinted(0, 1, 0, 1, 0, 1);
  const glm::vec4 first = kept->material().color;
  Frames(5);
  kept->gameObject()->SetActive(false);
  kept->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(kept->material().color, first);
}

TEST_F(RandomColorTest, BoundsOutsideTheUnitRangeAreReportedAndStillGiveAColour) {
  Load("unsound");
  const std::vector<std::string> errors = Errors();
  const bool reported = std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
    // The message names the offending fields in this order, and the match is on the exact text, so
    // rewording the report breaks the test.
    return e.find("hueMax, saturationMin, saturationMax, valueMax must be from 0 to 1") != std::string::npos;
  });
  EXPECT_TRUE(reported);
  EXPECT_TRUE(IsUnitColour(ColourOf("Crate")));
  // The first call makes every bound bad; the second keeps sound minimums and spoils the maximums
  // alone, so a range with one usable end is covered as well.
  for (float bad : {kNaN, kInf, -kInf}) {
    EXPECT_TRUE(IsUnitColour(Tinted(bad, bad, bad, bad, bad, bad)->material().color)) << bad;
    EXPECT_TRUE(IsUnitColour(Tinted(0, bad, 0, bad, 0, bad)->material().color)) << bad;
  }
}

// The missing renderer must be tolerated, and none may be added to make up for it.
TEST_F(RandomColorTest, WithoutARendererThereIsNothingToTint) {
  SceneObject* o = Engine::CreateObject("Bare");
  o->AddComponent<RandomColor>();
  Frames(1);
  EXPECT_EQ(o->GetComponent<MeshRenderer>(), nullptr);
}

// --- Rotation ----------------------------------------------------------------------------------------

using RotationTest = DecorTest;

struct Spin {
  bool reverse;
  float sign;  // where forward ends up: +right or -right
};
void PrintTo(const Spin& c, std::ostream* os) { *os << (c.reverse ? "reverse" : "forward"); }

class RotationSpinTest : public DecorTest, public ::testing::WithParamInterface<Spin> {};

TEST_P(RotationSpinTest, NinetyDegreesASecondIsAQuarterTurnAboutTheObjectsOwnUpAxis) {
  // A tilted spinner under a turned parent: its own up axis is none of the world's axes.
  SceneObject* stand = Engine::CreateObject("Stand");
  stand->transform.SetEulerAngles({0, 40, 15});
  SceneObject* spinner = Engine::Find("Spinner");
  spinner->SetParent(stand, true);
  spinner->transform.localRotation = Transform::FromEuler({30, 0, 10});
  spinner->GetComponent<Rotation>()->reverse = GetParam().reverse;
  // A reference, so the checks below read the pose after the spin, while position, up and right on
  // the next line are copies from before it.
  const Transform& t = spinner->transform;
  const glm::vec3 position = t.Position(), up = t.Up(), right = t.Right();

  // Sixty small turns of 1.5 degrees add up to the quarter turn. Up must not move, because it is
  // the axis, and forward must land on the old right or its opposite. The length check at the end
  // catches a quaternion that drifts from unit length as the turns accumulate.
  Frames(60);  // one second
  ExpectNear(t.Up(), up, 1e-4f, "up");
  ExpectNear(t.Forward(), GetParam().sign * right, 1e-4f, "forward");
  ExpectNear(t.Position(), position, 1e-5f, "position");
  EXPECT_NEAR(glm::length(t.localRotation), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Directions, RotationSpinTest,
                         ::testing::Values(Spin{false, 1.0f}, Spin{true, -1.0f}),
                         [](const auto& info) { return info.param.reverse ? "Reverse" : "Forward"; });

TEST_F(RotationTest, NoSpeedOrNoAxisLeavesTheObjectStill) {
  Rotation* r = Engine::Find("Spinner")->GetComponent<Rotation>();
  // A rotation other than the identity, compared exactly below, so a reset or even a small rewrite
  // of the value would show.
  r->transform().localRotation = Transform::FromEuler({10, 20, 30});
  const glm::quat before = r->transform().localRotation;
  struct Case {
    const char* what;
    bool x, y, z;
    int speed;
  };
  for (const Case& c : {Case{"speed 0 on every axis", true, true, true, 0}, Case{"no axis", false, false, false, 90}}) {
    r->x = c.x, r->y = c.y, r->z = c.z, r->speed = c.speed;
    Frames(30);
    EXPECT_EQ(r->transform().localRotation, before) << c.what;
  }
}

TEST_F(RotationTest, AxesComposeInTheOrderXYZEachReadAfterTheTurnBefore) {
  Rotation* r = Engine::Find("Spinner")->GetComponent<Rotation>();
  r->x = r->y = true;
  Frames(1, 1.0f);  // one frame of a second: a quarter turn about right, then about the up axis that gives
  const Transform& t = r->transform();
  // The turn about right takes up from +y to +z and forward from +z to -y. The second turn is
  // about that new up, +z, and takes right from +x to +y and forward from -y to +x. Turning about
  // the world's y axis instead would have left up at +x.
  ExpectNear(t.Up(), {0, 0, 1}, 1e-5f, "up, tipped forward by the first turn");
  ExpectNear(t.Right(), {0, 1, 0}, 1e-5f, "right, turned about that up");
  ExpectNear(t.Forward(), {1, 0, 0}, 1e-5f, "forward");
}

// --- CameraShake -------------------------------------------------------------------------------------

// Frames of 1/16 s, exact in binary, so a shake of 0.5 s lasts exactly eight frames.
constexpr float kShakeTick = 0.0625f;

class CameraShakeTest : public DecorTest {
 protected:
  // The base class loads the scene first; the lookups below depend on it.
  void SetUp() override {
    DecorTest::SetUp();
    camera = Engine::Find("Main Camera");
    shake = camera->GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
  }
  glm::vec3 At() const { return camera->transform.localPosition; }

  // Must match where the "decor" scene puts its main camera, in local coordinates.
  const glm::vec3 rest{0, 5, -10};
  SceneObject* camera = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AShakeJittersForItsTimeThenReturnsExactlyToRestAndSwitchesOff) {
  Frames(3, kShakeTick);
  EXPECT_EQ(At(), rest) << "idle until asked";
  shake->ShakeCamera(0.5f, 0.3f);
  int moved = 0;
  // 0.5 / 0.0625 = 8, and the remaining time reaches exactly 0 on the eighth frame with the shake
  // still on. The ninth frame finds no time left, puts the camera back and switches the component
  // off. A step that is not exact in binary could shift that by a frame.
  for (int frame = 1; frame <= 8; ++frame) {
    Frames(1, kShakeTick);
    ASSERT_TRUE(shake->shaketrue) << frame;
    ASSERT_LE(glm::distance(At(), rest), 0.3f + 1e-5f) << frame;
    moved += At() != rest;
  }
  // One of the eight offsets may happen to be zero; more than that would mean the camera is not
  // really shaking.
  EXPECT_GE(moved, 7);
  EXPECT_EQ(shake->shakeDuration, 0.0f);
  Frames(1, kShakeTick);
  EXPECT_EQ(At(), rest);
  EXPECT_FALSE(shake->shaketrue);
  EXPECT_FALSE(shake->enabled());
  Frames(3, kShakeTick);
  EXPECT_EQ(At(), rest);
}

// A player who asked for less motion: a shake leaves the camera at rest every frame, and still ends on time.
TEST_F(CameraShakeTest, WithReduceMotionAShakeLeavesNoOffsetAndEndsOnTime) {
  // The setting suppresses the offset but not the timing: the flag still holds for eight frames
  // and clears on the ninth, just as in a visible shake.
  Settings::SetInt(Accessibility::kReduceMotionKey, 1);
  shake->ShakeCamera(0.5f, 0.3f);
  for (int frame = 1; frame <= 8; ++frame) {
    Frames(1, kShakeTick);
    ASSERT_EQ(At(), rest) << frame;
    ASSERT_TRUE(shake->shaketrue) << frame;
  }
  Frames(1, kShakeTick);
  EXPECT_FALSE(shake->shaketrue);
  EXPECT_EQ(At(), rest);
}

TEST_F(CameraShakeTest, ADurationOfZeroOrLessOnlySnapsBackOnTheNextFrame) {
  for (float duration : {0.0f, -1.0f, kNaN, -kInf}) {
    // Each pass ends with the component switched off, so it is switched on again first. The rest
    // position is set after that and before the camera is moved, which makes the snap go to rest
    // and not to (3, 3, 3).
    shake->SetEnabled(true);
    shake->originalPos = rest;
    camera->transform.localPosition = {3, 3, 3};  // moved by hand while the component was on
    shake->ShakeCamera(duration, 1.0f);
    Frames(1, kShakeTick);
    EXPECT_EQ(At(), rest) << duration;
    EXPECT_FALSE(shake->shaketrue) << duration;
    EXPECT_FALSE(shake->enabled()) << duration;
  }
}

TEST_F(CameraShakeTest, AShakeStartedWhileSwitchedOffRestsWhereTheCameraNowStands) {
  shake->SetEnabled(false);
  const glm::vec3 moved{2, 6, -8};
  camera->transform.localPosition = moved;
  shake->ShakeCamera(0.25f, 0.5f);
  // A component that is off adopts the camera's present position as its rest, and does so within
  // the call, before a frame runs. One that is already on keeps the rest it has, as the
  // zero-duration test shows.
  EXPECT_EQ(shake->originalPos, moved);
  Frames(10, kShakeTick);
  EXPECT_EQ(At(), moved);
  EXPECT_FALSE(shake->enabled());
}

TEST_F(CameraShakeTest, AnAmountThatIsNotAFiniteNumberHoldsTheCameraAtRestForTheShake) {
  for (float amount : {kNaN, kInf, -kInf}) {
    shake->ShakeCamera(0.25f, amount);
    // 0.25 s is four frames of shake and a fifth that ends it. The next amount then starts from a
    // component that is off, with the camera at rest, so the same rest position is taken again.
    for (int frame = 1; frame <= 5; ++frame) {
      Frames(1, kShakeTick);
      ASSERT_EQ(At(), rest) << amount << " frame " << frame;
    }
    EXPECT_FALSE(shake->enabled()) << amount;
  }
}

TEST_F(CameraShakeTest, ACameraSwitchedOffMidShakeGoesBackToRestAndKeepsItsRestPosition) {
  shake->ShakeCamera(0.5f, 0.3f);
  Frames(3, kShakeTick);
  // The camera must be back at rest as soon as it is switched off, with no frame in between.
  // Otherwise switching it on again could take a shaken position as the new rest, and the camera
  // would stay displaced.
  camera->SetActive(false);
  EXPECT_EQ(At(), rest);
  camera->SetActive(true);
  EXPECT_EQ(shake->originalPos, rest);
  // After three of eight frames at most five are left, plus the one that ends the shake, so ten
  // are enough.
  Frames(10, kShakeTick);
  EXPECT_EQ(At(), rest);
  EXPECT_FALSE(shake->enabled());
}

}  // namespace
}  // namespace botyard::test

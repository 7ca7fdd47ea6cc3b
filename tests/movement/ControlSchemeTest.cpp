// The three control schemes on the shipped game scene: the stored choice sets up the rig, finger-rotate
// turns the launcher within its limit and throws on a lifted finger, the joystick slides it and throws when
// the stick is let go.
#include <cmath>

#include <gmock/gmock.h>

#include "grid/H_hook.h"
#include "movement/ControlScheme.h"
#include "movement/ControllerFollowFinger.h"
#include "movement/ControllerFollowFingerRotate.h"
#include "movement/ControllerJoystickSmooth.h"
#include "movement/RotateAim.h"
#include "platform/core/Input.h"
#include "platform/ui/OnScreenJoystick.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

class ControlSchemeTest : public ScreensTest {
 protected:
  // Straight into play with the given scheme stored.
  void Play(ControlSchemeType scheme) {
    StartEngine();
    Settings::SetInt("LevelUp", 1);
    Settings::SetInt(ControlScheme::kKey, int(scheme));
    Load("game");
    Frames(3);
    ASSERT_TRUE(Game()->CheckState(GameState::Play));
    rig = At("HolderPlayer/Rig");
    ASSERT_NE(rig, nullptr);
  }
  float Yaw() const {
    const glm::vec3 f = rig->transform.localRotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
  H_hook* Hook() const { return rig->GetComponentInChildren<H_hook>(); }
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 10) {
    Input::QueuePointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      Input::QueuePointerMove(from + (to - from) * (float(i) / float(steps)));
      Frames(1);
    }
  }
  void Lift() {
    Input::QueuePointerUp();
    Frames(2);
  }

  SceneObject* rig = nullptr;
};

struct SchemeRig {
  const char* name;
  int32_t stored;  // the "ControlScheme" value in the settings
  bool follow, rotate, joystick;
};
void PrintTo(const SchemeRig& c, std::ostream* os) { *os << c.name; }

class ControlSchemeRig : public ControlSchemeTest, public ::testing::WithParamInterface<SchemeRig> {};

TEST_P(ControlSchemeRig, OnlyTheChosenSchemesControllersRun) {
  const SchemeRig& s = GetParam();
  Play(ControlSchemeType(s.stored));
  EXPECT_EQ(rig->GetComponent<ControllerFollowFinger>()->enabled(), s.follow);
  EXPECT_EQ(Shown("HolderPlayer/Indicator"), s.follow) << "the follow marker shows only for finger-follow";
  EXPECT_EQ(At("HolderPlayer/AimPivot/Aimer")->GetComponent<ControllerFollowFingerRotate>()->enabled(), s.rotate);
  EXPECT_EQ(rig->GetComponent<RotateAim>()->enabled(), s.rotate);
  EXPECT_EQ(rig->GetComponent<ControllerJoystickSmooth>()->enabled(), s.joystick);
  EXPECT_EQ(Shown("Canvas/HUD/JoystickPad"), s.joystick);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A stored value that names no scheme (one past the last, below the first) plays finger-follow.
INSTANTIATE_TEST_SUITE_P(Schemes, ControlSchemeRig,
                         ::testing::Values(SchemeRig{"FingerFollow", 0, true, false, false},
                                           SchemeRig{"FingerRotate", 1, false, true, false},
                                           SchemeRig{"Joystick", 2, false, false, true},
                                           SchemeRig{"OnePastTheLast", 3, true, false, false},
                                           SchemeRig{"BelowTheFirst", -1, true, false, false}),
                         ByCaseName());

TEST_F(ControlSchemeTest, AChoiceIsAppliedAtOnceAndKeptAcrossARestart) {
  Play(ControlSchemeType::FingerFollow);
  ControlScheme::Choose(ControlSchemeType::Joystick);
  EXPECT_EQ(Settings::GetInt(ControlScheme::kKey, -1), 2);
  EXPECT_TRUE(Shown("Canvas/HUD/JoystickPad"));
  EXPECT_FALSE(rig->GetComponent<ControllerFollowFinger>()->enabled());
  StartEngine();
  EXPECT_EQ(ControlScheme::Current(), ControlSchemeType::Joystick);
  Settings::SetInt(ControlScheme::kKey, 7);
  EXPECT_EQ(ControlScheme::Current(), ControlSchemeType::FingerFollow) << "an unknown stored scheme";
}

TEST_F(ControlSchemeTest, FingerRotateTurnsTheLauncherWithinItsLimitAndThrowsOnTheLift) {
  Play(ControlSchemeType::FingerRotate);
  const glm::vec3 at = rig->transform.Position();
  // A fifth of the screen to the right: 18 degrees to the right, in place.
  Drag({100, 900}, {100 + 216, 900});
  EXPECT_NEAR(Yaw(), 18.0f, 0.5f);
  EXPECT_LT(glm::distance(rig->transform.Position(), at), 1e-4f);
  EXPECT_FALSE(Hook()->isthrow);
  // On past the limit, and a tenth of the screen back answers at once.
  for (int i = 1; i <= 10; ++i) {
    Input::QueuePointerMove({316.0f + 70.0f * float(i), 900});
    Frames(1);
  }
  EXPECT_NEAR(Yaw(), 50.0f, 0.5f);
  for (int i = 1; i <= 10; ++i) {
    Input::QueuePointerMove({1016.0f - 10.8f * float(i), 900});
    Frames(1);
  }
  EXPECT_NEAR(Yaw(), 41.0f, 0.5f);
  Lift();
  EXPECT_TRUE(Hook()->isthrow);
  // The next drag carries on from the last aim.
  Frames(120);
  Drag({300, 900}, {300 - 108, 900});
  EXPECT_NEAR(Yaw(), 32.0f, 0.5f);
}

TEST_F(ControlSchemeTest, TheJoystickSlidesTheLauncherAndLettingGoThrows) {
  Play(ControlSchemeType::Joystick);
  // A tap away from the stick throws nothing.
  Input::QueuePointerDown({800, 1200});
  Frames(1);
  Lift();
  EXPECT_FALSE(Hook()->isthrow);

  const glm::vec2 stick{190, 430};
  Drag(stick, stick + glm::vec2(140, 0), 3);
  Frames(60);  // a second held to the right: the launcher runs to the end of its band
  EXPECT_NEAR(rig->transform.Position().x, 3.8f, 1e-3f);
  EXPECT_FALSE(Hook()->isthrow);
  Lift();
  EXPECT_TRUE(Hook()->isthrow);
  EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace botyard::test

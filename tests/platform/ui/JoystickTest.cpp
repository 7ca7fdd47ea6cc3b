// The on-screen joystick: its outputs through the dead zone and snapping, and dragging its handle.
#include <gtest/gtest.h>

#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/ui/OnScreenJoystick.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

struct OutputCase {
  const char* name;
  glm::vec2 raw;
  float deadZone;
  bool snapX, snapY;
  glm::vec2 expected;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name << ": raw ";
  PrintVec(os, c.raw);
  *os << ", dead zone " << c.deadZone << (c.snapX ? ", snap x" : "") << (c.snapY ? ", snap y" : "") << " -> ";
  PrintVec(os, c.expected);
}

class JoystickOutputs : public UiTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(JoystickOutputs, PassThroughDeadZoneThenSnapping) {
  const OutputCase c = GetParam();
  auto* stick = Engine::CreateObject("Stick")->AddComponent<OnScreenJoystick>();
  stick->deadZone = c.deadZone;
  stick->snapX = c.snapX;
  stick->snapY = c.snapY;
  stick->SetRawInput(c.raw);
  EXPECT_FLOAT_EQ(stick->Horizontal(), c.expected.x);
  EXPECT_FLOAT_EQ(stick->Vertical(), c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    JoystickTable, JoystickOutputs,
    ::testing::Values(OutputCase{"no dead zone passes it through", {0.3f, -0.4f}, 0.0f, false, false, {0.3f, -0.4f}},
                      OutputCase{"inside the dead zone", {0.05f, 0.0f}, 0.1f, false, false, {0, 0}},
                      OutputCase{"on its edge still dead", {0.1f, 0.0f}, 0.1f, false, false, {0, 0}},
                      OutputCase{"the dead zone is round", {0.06f, 0.08f}, 0.1f, false, false, {0, 0}},  // length 0.1
                      OutputCase{"beyond it unscaled", {0.3f, 0.4f}, 0.1f, false, false, {0.3f, 0.4f}},
                      OutputCase{"53 degrees from x snaps to a diagonal", {0.3f, 0.4f}, 0.0f, true, true, {1, 1}},
                      OutputCase{"12.5 degrees from x snaps straight right", {0.9f, 0.2f}, 0.0f, true, true, {1, 0}},
                      OutputCase{"only x snaps", {-0.2f, -0.9f}, 0.0f, true, false, {0, -0.9f}},
                      OutputCase{"only y snaps", {-0.2f, -0.9f}, 0.0f, false, true, {-0.2f, -1}},
                      OutputCase{"at rest snapping", {0.0f, 0.0f}, 0.0f, true, true, {0, 0}},
                      OutputCase{"inside a wide dead zone snapping", {-0.5f, 0.0f}, 0.6f, true, true, {0, 0}}),
    ByCaseName());

class JoystickDrag : public UiTest {
 protected:
  // A 200 × 200 base centred at canvas (300, 300) with its handle; the screen is at half scale, so the
  // base's centre is the pixel (150, 150) and its radius 50 pixels.
  void SetUp() override {
    SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    UiRect* base = MakeRect("Stick", canvas->gameObject(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {300, 300}});
    handle = MakeRect("Handle", base->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, 0}});
    stick = base->gameObject()->AddComponent<OnScreenJoystick>();
    stick->handle = Ref<SceneObject>(handle->gameObject());
    Frames(2);
  }
  glm::vec2 HandleAt() const { return glm::vec2(handle->transform().localPosition); }

  OnScreenJoystick* stick;
  UiRect* handle;
};

TEST_F(JoystickDrag, HandleFollowsThePointerWithinRangeAndReturnsOnRelease) {
  Input::QueuePointerDown({150, 150});
  Frames(1);
  EXPECT_TRUE(stick->IsDragging());
  EXPECT_EQ(stick->Direction(), glm::vec2(0));
  Input::QueuePointerMove({175, 150});  // half the radius to the right
  Frames(1);
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
  EXPECT_EQ(HandleAt(), glm::vec2(50, 0));
  Input::QueuePointerMove({150, 50});  // twice the radius down: clipped to the rim
  Frames(1);
  EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
  EXPECT_EQ(HandleAt(), glm::vec2(0, -100));
  Input::QueuePointerUp();
  Frames(1);
  EXPECT_FALSE(stick->IsDragging());
  EXPECT_EQ(stick->Direction(), glm::vec2(0));
  EXPECT_EQ(HandleAt(), glm::vec2(0));
}

TEST_F(JoystickDrag, HandleRangeScalesTheThrow) {
  stick->handleRange = 0.5f;
  Input::QueuePointerDown({150, 150});
  Frames(1);
  Input::QueuePointerMove({162.5f, 150});
  Frames(1);
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
  EXPECT_EQ(HandleAt(), glm::vec2(25, 0));
}

TEST_F(JoystickDrag, APressOutsideTheBaseDoesNotGrabIt) {
  Input::QueuePointerDown({300, 150});
  Frames(1);
  Input::QueuePointerMove({150, 150});  // dragged over the stick afterwards
  Frames(1);
  EXPECT_FALSE(stick->IsDragging());
  EXPECT_EQ(stick->Direction(), glm::vec2(0));
}

// The player keeps the stick on the right: it stands mirrored across the screen's middle and is grabbed
// there, at once when the choice changes, and goes back to where it was authored when it is undone.
TEST_F(JoystickDrag, TheStoredSideMirrorsTheStickAcrossTheScreen) {
  const glm::vec2 left{150, 150}, right{390, 150};
  const struct {
    int side;
    glm::vec2 grabs, misses;
  } cases[] = {{1, right, left}, {0, left, right}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    Settings::SetInt(Accessibility::kJoystickSideKey, c.side);
    Frames(1);
    Input::QueuePointerDown(c.misses);
    Frames(1);
    EXPECT_FALSE(stick->IsDragging());
    Input::QueuePointerUp();
    Frames(1);
    Input::QueuePointerDown(c.grabs);
    Frames(1);
    EXPECT_TRUE(stick->IsDragging());
    Input::QueuePointerMove(c.grabs + glm::vec2(25, 0));  // half the radius to the right
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f) << "right is still right";
    Input::QueuePointerUp();
    Frames(1);
  }
}

}  // namespace
}  // namespace botyard::test

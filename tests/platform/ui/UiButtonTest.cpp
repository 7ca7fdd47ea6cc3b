// Buttons: which button a press and release reach, what runs when they do, and content bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Trace.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {

// What the buttons of the fixture scenes are bound to.
class UiTestClickProbe : public Component {
 public:
  // Holds the arguments in the order the calls came, so a test can check which bindings ran, how
  // often and in what sequence.
  std::vector<std::string> log;
  int total = 0;
  void Record(std::string what) { log.push_back(what); }
  // The extra 1 makes a call with 0 visible: a binding with argument 5 adds 6 and one without an
  // argument adds 1, whereas a plain sum would not show whether the second ran at all.
  void Add(int n) { total += n + 1; }
};
// Adds nothing of its own; it exists so that a binding can name either this type or its base.
class UiTestDerivedProbe : public UiTestClickProbe {};

// The strings are the names a binding gives as its "action", so renaming one here breaks the
// scenes that use it.
BOTYARD_COMPONENT(UiTestClickProbe) {
  t.Action("Record", &UiTestClickProbe::Record);
  t.Action("Add", &UiTestClickProbe::Add);
}
// Registers no actions itself; Record and Add are reached through the base link declared here.
BOTYARD_COMPONENT(UiTestDerivedProbe) { t.Base<UiTestClickProbe>(); }

namespace {

// Centres of the buttons in scenes/buttons.json, on a 1080×1920 screen (pixels = canvas units).
constexpr glm::vec2 kPlay{240, 1560};
constexpr glm::vec2 kOutside{1000, 100};

class UiButtonScene : public UiTest {
 protected:
  // A fatal assertion here makes gtest skip the test body, so no test taps a scene that failed to
  // load.
  void SetUp() override {
    ASSERT_TRUE(engine->LoadSceneNow("buttons"));
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    Frames(1);
  }
  // Looks the probe up on each call and dereferences it unchecked, so the loaded scene must have a
  // Managers object that carries one.
  UiTestClickProbe& Clicks() { return *Engine::Find("Managers")->GetComponent<UiTestClickProbe>(); }
  // The path starts below Canvas, so "Play" here is the button that the trace calls "Canvas/Play".
  UiButton* Button(const std::string& path) {
    return Engine::Find("Canvas")->FindChild(path)->GetComponent<UiButton>();
  }
};

struct TapCase {
  const char* name;
  glm::vec2 down, up;
  // The whole expected log, in order; empty means that no binding may run.
  std::vector<std::string> clicked;
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name << ": down ";
  PrintVec(os, c.down);
  *os << ", up ";
  PrintVec(os, c.up);
}

class UiButtonTap : public UiButtonScene, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UiButtonTap, RunsTheBindingsOfTheButtonPressedAndReleased) {
  const TapCase c = GetParam();
  Tap(c.down, c.up);
  Frames(5);  // nothing runs twice
  EXPECT_EQ(Clicks().log, c.clicked);
  EXPECT_TRUE(Errors().empty());
}

// The two overlap cases share a height and differ in x: at 600 both buttons are hit and Front
// wins, while at 460 only Back is there.
INSTANTIATE_TEST_SUITE_P(
    UiTaps, UiButtonTap,
    ::testing::Values(
        TapCase{"PressAndReleaseOnIt", kPlay, kPlay, {"Play"}},
        TapCase{"ReleaseAnywhereOnIt", {150, 1520}, {330, 1600}, {"Play"}},
        TapCase{"ReleaseOutside", kPlay, kOutside, {}},
        TapCase{"PressOutsideReleaseOnIt", kOutside, kPlay, {}},
        TapCase{"TopmostOfTwoOverlapping", {600, 1560}, {600, 1560}, {"Front"}},
        TapCase{"LowerWhereUncovered", {460, 1560}, {460, 1560}, {"Back"}},
        TapCase{"NotInteractable", {840, 1560}, {840, 1560}, {}},
        TapCase{"InNonInteractableGroup", {240, 1260}, {240, 1260}, {}},
        TapCase{"UnderARaycastTarget", {540, 1260}, {540, 1260}, {}},
        // the label sticks out of its button (740..940) to 990 and presses the button it belongs to
        TapCase{"OnItsLabel", {970, 1260}, {970, 1260}, {"Labelled"}},
        TapCase{"ThroughAGroupThatLetsThePointerPass", {240, 960}, {240, 960}, {"Under"}},
        TapCase{"Inactive", {540, 960}, {540, 960}, {}}),
    ByCaseName());

TEST_F(UiButtonScene, EachClickIsTracedWithTheButtonsPath) {
  // Scripted runs (the monkey) tell from the trace which control took a tap, whatever the sound settings.
  const TestFolder dir("button-trace");
  std::string error;
  ASSERT_TRUE(Trace::Open((dir / "trace.jsonl").string(), &error)) << error;
  Tap(kPlay, kPlay);
  Tap(kPlay, kOutside);
  // Closed before the file is read back, so that the reader sees the finished trace.
  Trace::Close();
  std::vector<std::string> clicked;
  // Two taps were made but the second was released outside, so one record is expected: a press
  // alone must not be traced as a click.
  for (auto& j : ParsedTrace::Read(dir / "trace.jsonl").OfKind("button")) clicked.push_back(j["object"]);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Canvas/Play"}));
}

// The release lands outside the button, so this also checks that the scale returns to 1 when no
// click follows.
TEST_F(UiButtonScene, PressScalesTheButtonUntilRelease) {
  UiButton* play = Button("Play");
  Input::QueuePointerDown(kPlay);
  Frames(1);
  EXPECT_TRUE(play->IsPressed());
  EXPECT_FLOAT_EQ(play->transform().localScale.x, 0.94f);
  Input::QueuePointerUp(kOutside);
  Frames(1);
  EXPECT_FALSE(play->IsPressed());
  EXPECT_FLOAT_EQ(play->transform().localScale.x, 1.0f);
  EXPECT_TRUE(Clicks().log.empty());
}

TEST_F(UiButtonScene, ALockBetweenPressAndReleaseCancelsTheClick) {
  Input::QueuePointerDown(kPlay);
  Frames(1);
  // Changed while the button is held, so the click has to depend on the state at release and not
  // just on the one at press.
  Button("Play")->interactable = false;
  Input::QueuePointerUp(kPlay);
  Frames(2);
  EXPECT_TRUE(Clicks().log.empty());
  // A second press on the locked button does nothing either.
  Tap(kPlay, kPlay);
  EXPECT_TRUE(Clicks().log.empty());
}

TEST_F(UiButtonScene, BindingsRunInOrderFindingComponentsThroughTheirBaseTypes) {
  Tap({840, 960}, {840, 960});
  auto* other = Engine::Find("Other")->GetComponent<UiTestClickProbe>();
  // Both entries land in one probe's log, which proves the order of the bindings as well as the
  // lookup by type.
  EXPECT_EQ(other->log, (std::vector<std::string>{"Derived", "Base"}));
}

TEST_F(UiButtonScene, PassesTheAuthoredArgumentAndADefaultWhenThereIsNone) {
  Tap({540, 660}, {540, 660});
  EXPECT_EQ(Clicks().total, (5 + 1) + (0 + 1));
}

// The log is never cleared between the taps, so it grows from empty to one "Play" and then two as
// the shade stops blocking.
TEST_F(UiButtonScene, AnOverlayCanvasAboveHidesTheButtonsBelow) {
  Canvas* overlay = MakeCanvas("Overlay");
  overlay->sortOrder = 1;
  UiRect* shade = MakeRect("Shade", overlay->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  UiImage* image = shade->gameObject()->AddComponent<UiImage>();
  image->raycastTarget = true;
  Frames(2);
  Tap(kPlay, kPlay);
  EXPECT_TRUE(Clicks().log.empty());
  image->raycastTarget = false;  // a shade that does not catch the pointer lets it through
  Tap(kPlay, kPlay);
  EXPECT_EQ(Clicks().log, std::vector<std::string>{"Play"});
  overlay->sortOrder = -1;  // now drawn below: it cannot hide anything
  image->raycastTarget = true;
  Tap(kPlay, kPlay);
  EXPECT_EQ(Clicks().log, (std::vector<std::string>{"Play", "Play"}));
}

TEST_F(UiButtonScene, ButtonAtAnswersInScreenPixelsAtAnyScale) {
  SetScreen(540, 960);
  // Lets the canvas take up the new screen size before it is queried.
  Frames(1);
  EXPECT_EQ(Canvas::Main()->ButtonAt(kPlay * 0.5f), Button("Play"));
  // At scale 0.5 the button's centre is the pixel (120, 780); the unscaled (240, 1560) lies above
  // the 960-pixel-high screen, so nothing is found.
  EXPECT_EQ(Canvas::Main()->ButtonAt(kPlay), nullptr);
}

class UiButtonBindings : public UiTest {};

TEST_F(UiButtonBindings, BrokenBindingsAreContentErrorsAndAreSkippedOnClick) {
  ASSERT_TRUE(engine->LoadSceneNow("badbuttons"));
  std::vector<std::string> loadErrors = Errors();
  ASSERT_EQ(loadErrors.size(), 5u);
  // Searching backwards from position 0 can only match at the start, so this checks that each
  // message begins with the prefix.
  for (const auto& e : loadErrors) EXPECT_EQ(e.rfind("content: [scenes/badbuttons.json] ", 0), 0u) << e;
  EXPECT_NE(loadErrors[0].find("NoSuchType"), std::string::npos);
  EXPECT_NE(loadErrors[1].find("NoSuchAction"), std::string::npos);

  // This is the fixture's log, not a probe's; clearing it makes the count of 5 below cover the
  // click alone, without the load errors.
  log.Clear();
  Frames(1);
  Tap({540, 960}, {540, 960});
  // The one sound binding must still run, so a broken neighbour may not stop the rest of the list.
  EXPECT_EQ(Engine::Find("Managers")->GetComponent<UiTestClickProbe>()->log, std::vector<std::string>{"kept"});
  EXPECT_EQ(Errors().size(), 5u);  // one line per broken binding, on the click
}

TEST_F(UiButtonBindings, WriteGivesBackTheAuthoredBinding) {
  ASSERT_TRUE(engine->LoadSceneNow("buttons"));
  const ComponentType* type = TypeTable::Get().Find("UiButton");
  const FieldInfo* field = type->FindField("onClick");
  auto* counter = Engine::Find("Canvas")->FindChild("Counter")->GetComponent<UiButton>();
  json written = field->write(counter);
  EXPECT_EQ(written[0], (json{{"target", "Managers"}, {"component", "UiTestClickProbe"}, {"action", "Add"},
                              {"argument", 5}}));
  // A missing argument has to stay missing: the action receives 0 when clicked, but that default
  // must not be written out as if it had been authored.
  EXPECT_FALSE(written[1].contains("argument"));
}

}  // namespace
}  // namespace botyard::test

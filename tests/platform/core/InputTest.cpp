// The input model's latching and the timed input script.
#include <functional>
#include <limits>

#include <gmock/gmock.h>

#include "platform/core/InputScript.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

// The pointer's three answers for one frame, compared as a whole so that a wrong combination is
// caught as well as a wrong flag.
struct PointerFrame {
  bool down, held, up;
  bool operator==(const PointerFrame&) const = default;
};
// Reads the state left by the last Tick, so it has to be called after the frame it is meant to
// describe. The order of the calls must match the order of the fields.
PointerFrame Now() { return {Input::PointerWentDown(), Input::PointerHeld(), Input::PointerWentUp()}; }

using InputTest = EngineTest;

TEST_F(InputTest, APressAndReleaseInOneFrameAreSeenOnTwoFrames) {
  Input::QueuePointerDown({10, 20});
  Input::QueuePointerUp({30, 40});
  // Both events are waiting, but only the press is let through. If both took effect in this frame,
  // code that looks at the held state once a frame would miss the tap.
  engine->Tick(kFrame);
  EXPECT_EQ(Now(), (PointerFrame{true, true, false}));
  // The release's position waits along with it: this frame still shows (10, 20), and (30, 40)
  // arrives with the release.
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(10, 20, 0));
  engine->Tick(kFrame);
  // On the frame of the release the pointer no longer counts as held.
  EXPECT_EQ(Now(), (PointerFrame{false, false, true}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(30, 40, 0));
  engine->Tick(kFrame);
  EXPECT_EQ(Now(), (PointerFrame{false, false, false}));
}

TEST_F(InputTest, HoldAndMoveKeepTheLatestPosition) {
  Input::QueuePointerDown({1, 1});
  engine->Tick(kFrame);
  Input::QueuePointerMove({2, 2});
  Input::QueuePointerMove({3, 5});
  // Unlike a press and a release, moves do not wait for one another: both are used up in this
  // frame and (2, 2) is never seen.
  engine->Tick(kFrame);
  // The press was reported on the frame before, so only the held state remains.
  EXPECT_EQ(Now(), (PointerFrame{false, true, false}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(3, 5, 0));
}

TEST_F(InputTest, KeysAreEdgesOfOneFrame) {
  Input::QueueKey(Key::N);
  engine->Tick(kFrame);
  EXPECT_TRUE(Input::KeyWentDown(Key::N));
  EXPECT_FALSE(Input::KeyWentDown(Key::O));
  // A key has no release to queue; its press simply lasts one frame.
  engine->Tick(kFrame);
  EXPECT_FALSE(Input::KeyWentDown(Key::N));
  // The lower-case letter is accepted too, and a name that is not known gives Key::None instead of
  // failing.
  EXPECT_EQ(KeyFromName("c"), Key::C);
  EXPECT_STREQ(KeyName(Key::Escape), "Escape");
  EXPECT_EQ(KeyFromName("F13"), Key::None);
}

TEST_F(InputTest, AScriptFeedsEventsWhenTheGameTimeReachesThem) {
  InputScript script;
  std::string error;
  // The blank line is skipped, and the key at 0.2 stands last in the text although it is due
  // first: events go by their times, not by their lines.
  ASSERT_TRUE(script.Parse("{\"t\":0.5,\"pointer\":\"down\",\"x\":540,\"y\":700}\n"
                           "\n"
                           "{\"t\":0.6,\"pointer\":\"move\",\"x\":700,\"y\":700}\n"
                           "{\"t\":0.7,\"pointer\":\"up\"}\n"
                           "{\"t\":0.2,\"key\":\"N\"}\n",
                           "s.jsonl", &error))
      << error;
  script.Install();
  // -1 means never seen, which fails the comparisons below if an event does not arrive.
  double downAt = -1, upAt = -1, keyAt = -1;
  glm::vec3 upPosition{};
  while (Time::time < 1.0) {
    engine->Tick(kFrame);
    if (Input::PointerWentDown()) downAt = Time::time;
    if (Input::PointerWentUp()) {
      upAt = Time::time;
      upPosition = Input::PointerPosition();
    }
    if (Input::KeyWentDown(Key::N)) keyAt = Time::time;
  }
  // Events take effect on frames only, so each may be seen up to one frame away from its written
  // time.
  EXPECT_NEAR(downAt, 0.5, kFrame);
  EXPECT_NEAR(upAt, 0.7, kFrame);
  EXPECT_NEAR(keyAt, 0.2, kFrame);
  // The release gives no coordinates, so it happens where the move left the pointer.
  EXPECT_EQ(upPosition, glm::vec3(700, 700, 0));
}

// Whatever a front end hands over, the pointer stays a sane, finite position.
TEST_F(InputTest, PositionsFarOffTheScreenOrNotNumbersAreKeptSane) {
  // Two rules meet here: a finite value too large is limited to kMaxCoordinate, while an infinite
  // one becomes 0.
  Input::QueuePointerDown({3e38f, -std::numeric_limits<float>::infinity()});
  Frames(1);
  EXPECT_EQ(glm::vec2(Input::PointerPosition()), glm::vec2(Input::kMaxCoordinate, 0.0f));
  Input::QueuePointerMove({std::numeric_limits<float>::quiet_NaN(), -3e38f});
  Frames(1);
  // NaN becomes 0 as well. It has to be replaced, since NaN compares unequal even to itself and
  // would spread through any sum made with the position.
  EXPECT_EQ(glm::vec2(Input::PointerPosition()), glm::vec2(0.0f, -Input::kMaxCoordinate));
}

// A press taken away (focus lost) ends without a release: no frame ever reports the pointer going up, a
// release queued with the cancel is withdrawn with it, and a cancel with nothing held does nothing.
TEST_F(InputTest, ACancelledPressEndsWithoutARelease) {
  struct Case {
    const char* what;
    std::function<void()> queue;  // after a press that the game has seen
    bool pressed;                 // whether the press is made first
    bool cancelled;               // a frame reports the cancel
  };
  // The cases differ in how much the game has already seen when the cancel comes: a press on its
  // own, a press with its release still queued, a press not yet seen, and no press at all.
  const Case cases[] = {
      {"held", [] { Input::QueuePointerCancel(); }, true, true},
      {"a release and the cancel in one frame", [] {
         Input::QueuePointerMove({50, 60});
         Input::QueuePointerUp({50, 60});
         Input::QueuePointerCancel();
       }, true, true},
      {"a press and the cancel in one frame", [] {
         Input::QueuePointerDown({5, 5});
         Input::QueuePointerCancel();
       }, false, true},
      {"nothing held", [] { Input::QueuePointerCancel(); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Input is shared state, so what one case leaves behind must not reach the next.
    Input::Reset();
    if (c.pressed) {
      Input::QueuePointerDown({10, 20});
      // Runs a frame so that the press has been seen by the game before the cancel is queued.
      Frames(1);
    }
    c.queue();
    bool wentUp = false, cancelled = false;
    // Queued events may be spread over several frames, so the flags are gathered over four of them
    // and a late release would still be caught.
    for (int i = 0; i < 4; ++i) {
      Frames(1);
      wentUp = wentUp || Input::PointerWentUp();
      cancelled = cancelled || Input::PointerCancelled();
    }
    EXPECT_FALSE(wentUp);
    EXPECT_EQ(cancelled, c.cancelled);
    EXPECT_FALSE(Input::PointerHeld());
  }
  Input::QueuePointerDown({1, 1});  // and the next press is an ordinary one
  Frames(1);
  // Queued after the frame that showed the press, so the release is due on the very next one.
  Input::QueuePointerUp({1, 1});
  Frames(1);
  EXPECT_TRUE(Input::PointerWentUp());
}

// A cancel takes back only the press it ends: a whole tap queued before that press in the same frame is
// still seen, release and all, and the frame after the cancel reports none.
TEST_F(InputTest, ACancelEndsOnlyTheLastPressAndIsReportedOnce) {
  Input::Reset();
  Input::QueuePointerDown({10, 10});
  Input::QueuePointerUp({10, 10});
  Input::QueuePointerDown({40, 40});
  Input::QueuePointerMove({45, 45});
  Input::QueuePointerCancel();
  std::vector<std::string> seen;
  // Each frame is checked for down, then up, then cancel. The second press must therefore come on
  // a later frame than the first release: sharing one would list "down", "down", "up". The spare
  // frames would show a cancel reported twice.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    if (Input::PointerWentDown()) seen.push_back("down");
    if (Input::PointerWentUp()) seen.push_back("up");
    if (Input::PointerCancelled()) seen.push_back("cancel");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "down", "cancel"}));
}

TEST(InputScriptTest, MalformedLinesAreRejectedWithFileAndLine) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"{\"t\":1,\"pointer\":\"down\",\"x\":1,\"y\":2}\nnot json\n", "s.jsonl:2: not a JSON object"},
      {"[1,2]", "s.jsonl:1: not a JSON object"},
      {"{\"pointer\":\"up\"}", "s.jsonl:1: needs a time \"t\" >= 0"},
      {"{\"t\":-1,\"pointer\":\"up\"}", "s.jsonl:1: needs a time"},
      {"{\"t\":1,\"pointer\":\"press\"}", "s.jsonl:1: \"pointer\" must be down, move, up or cancel"},
      {"{\"t\":1,\"pointer\":\"down\"}", "s.jsonl:1: pointer down needs \"x\" and \"y\""},
      {"{\"t\":1,\"pointer\":\"move\",\"x\":3}", "s.jsonl:1: needs both numbers"},
      {"{\"t\":1,\"key\":\"F13\"}", "s.jsonl:1: unknown key"},
      {"{\"t\":1}", "s.jsonl:1: needs \"pointer\" or \"key\""},
      {"{\"t\":1,\"pointer\":\"down\",\"x\":3e38,\"y\":2}", "s.jsonl:1: \"x\" and \"y\" must be pixels within"},
      {"{\"t\":1,\"pointer\":\"move\",\"x\":1,\"y\":-100001}", "s.jsonl:1: \"x\" and \"y\" must be pixels within"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "s.jsonl", &error)) << c.text;
    EXPECT_THAT(error, ::testing::StartsWith(c.expected)) << c.text;
    EXPECT_TRUE(script.Events().empty());
  }
  // A file that cannot be opened is reported by its path, as there is no line to name.
  InputScript missing;
  std::string error;
  EXPECT_FALSE(missing.Load("/nonexistent/input.jsonl", &error));
  EXPECT_THAT(error, ::testing::HasSubstr("/nonexistent/input.jsonl"));
}

TEST_F(InputTest, WhileDivertedThePlayersEventsGoAsideAndTheSourceAloneSteers) {
  std::vector<InputEvent::Kind> aside;
  // Takes the events queued from outside, so they can be counted here instead of steering the
  // game.
  Input::SetDivert([&](const InputEvent& e) { aside.push_back(e.kind); });
  // The source is called as part of the frame, and what it queues is not diverted, although it
  // uses the same function as the front end.
  Input::SetSource([](double) { Input::QueuePointerDown({5, 6}); });
  Input::QueuePointerDown({100, 200});  // the front end: the player's finger
  Input::QueuePointerMove({110, 200});
  Input::QueueKey(Key::N);
  engine->Tick(kFrame);
  EXPECT_TRUE(Input::PointerWentDown());
  // The position is the source's, so neither the player's press nor the move had any effect.
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(5, 6, 0));
  EXPECT_FALSE(Input::KeyWentDown(Key::N));
  EXPECT_EQ(aside, (std::vector<InputEvent::Kind>{InputEvent::Down, InputEvent::Move, InputEvent::KeyPress}));
  // Both hooks outlive the test unless cleared, and the divert holds a reference to the local
  // vector "aside".
  Input::SetSource(nullptr);
  Input::SetDivert(nullptr);
}

TEST_F(InputTest, ARecordingReadsBackAsTheScriptThatQueuesTheSameEvents) {
  std::string recorded;
  // Each event is written as one line of the script format, so the text can be given straight back
  // to Parse.
  Input::SetRecorder([&](double t, const InputEvent& e) { recorded += InputScript::Line(t, e) + "\n"; });
  Input::QueuePointerDown({10.25f, 20});
  Input::QueuePointerMove({30, 40});
  Input::QueuePointerCancel();  // takes the move with it
  engine->Tick(kFrame);
  Input::QueueKey(Key::N);
  Input::QueuePointerUp();
  engine->Tick(kFrame);
  // Cleared before the text is read back; the hook refers to a local string and must not outlast
  // it.
  Input::SetRecorder(nullptr);
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(recorded, "recorded", &error)) << error << "\n" << recorded;
  // Down, move, cancel, key and up: the move is recorded even though the cancel withdrew it, so
  // playing the script queues the same sequence and comes to the same result.
  ASSERT_EQ(script.Events().size(), 5u);
  const auto& e = script.Events();
  EXPECT_EQ(e[0].kind, InputScript::Event::Down);
  EXPECT_EQ(e[0].position, glm::vec2(10.25f, 20));
  EXPECT_EQ(e[2].kind, InputScript::Event::Cancel);
  EXPECT_EQ(e[3].kind, InputScript::Event::KeyPress);
  EXPECT_EQ(e[4].kind, InputScript::Event::Up);
  // A release without a position stays without one, rather than being recorded at the pointer's
  // last place.
  EXPECT_FALSE(e[4].hasPosition);
  // The time is that of the frame that takes the event in, not the moment it was queued: the first
  // three were queued at time 0 and carry the end of the first frame.
  EXPECT_DOUBLE_EQ(e[0].t, double(kFrame));
  EXPECT_DOUBLE_EQ(e[3].t, Time::time);
}

}  // namespace
}  // namespace botyard::test

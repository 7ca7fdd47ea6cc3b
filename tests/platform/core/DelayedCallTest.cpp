// Delayed and repeating calls by member function.
#include <gmock/gmock.h>

#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;

// Records each call with the game time at which it ran, so tests can check both order and timing.
class Caller : public Component {
 public:
  std::vector<std::pair<std::string, double>> calls;
  void A() { calls.emplace_back("A", Time::time); }
  void B() { calls.emplace_back("B", Time::time); }
  void Tick() {
    calls.emplace_back("Tick", Time::time);
    // Counts every entry, not just ticks, so the stop after three holds only while Tick is the one
    // method in use.
    if (calls.size() == 3) CancelInvoke(&Caller::Tick);
  }
  void Chain() {
    calls.emplace_back("Chain", Time::time);
    // Asks for a call with no delay from inside a running one, the case where a scheduler could
    // loop within one frame.
    Invoke(&Caller::A, 0.0f);
  }
  // Only the answer matters here, so it takes the place of the name and the time is left at 0.
  void AskWhileRunning() { calls.emplace_back(IsInvoking(&Caller::AskWhileRunning) ? "repeating" : "once", 0); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.first);
    return out;
  }
};

using DelayedCallTest = EngineTest;

Caller* MakeCaller() { return Engine::CreateObject("caller")->AddComponent<Caller>(); }

// Scheduled as B, A, A but due at 0.5, 0.2 and 0.5, so the order is A, B, A.
TEST_F(DelayedCallTest, RunsWhenItsTimeComesByDueTimeThenBySchedulingOrder) {
  Caller* c = MakeCaller();
  c->Invoke(&Caller::B, 0.5f);
  c->Invoke(&Caller::A, 0.2f);
  c->Invoke(&Caller::A, 0.5f);  // same due time as the first B: after it
  RunUntil(1.0);
  EXPECT_THAT(c->Names(), ElementsAre("A", "B", "A"));
  // A call may come up to one frame late but not early; the tiny slack absorbs rounding in the
  // summed frame times.
  EXPECT_GE(c->calls[0].second, 0.2 - 1e-6);
  EXPECT_LT(c->calls[0].second, 0.2 + kFrame);
  EXPECT_GE(c->calls[1].second, 0.5 - 1e-6);
  EXPECT_LT(c->calls[1].second, 0.5 + kFrame);
}

TEST_F(DelayedCallTest, RepeatsAtItsRateAndStopsWhenCancelled) {
  Caller* c = MakeCaller();
  c->InvokeRepeating(&Caller::Tick, 1.0f, 1.0f);
  EXPECT_TRUE(c->IsInvoking(&Caller::Tick));
  EXPECT_FALSE(c->IsInvoking(&Caller::A));
  RunUntil(6.0);
  ASSERT_EQ(c->calls.size(), 3u);  // cancelled from inside its third call
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(c->calls[size_t(i)].second, 1.0 + i, kFrame) << i;
  EXPECT_FALSE(c->IsInvoking(&Caller::Tick));
}

// A single call no longer counts as pending once it has begun, whereas a repeating one stays
// scheduled while it runs. The 10 second rate keeps a second repeat out of the test.
TEST_F(DelayedCallTest, IsInvokingInsideItsOwnCallIsTrueOnlyForARepeatingOne) {
  Caller* c = MakeCaller();
  c->Invoke(&Caller::AskWhileRunning, 0.1f);
  RunUntil(0.3);
  c->InvokeRepeating(&Caller::AskWhileRunning, 0.1f, 10.0f);
  RunUntil(0.6);
  EXPECT_THAT(c->Names(), ElementsAre("once", "repeating"));
}

// At 0.01 s a strict schedule would give about 100 calls in this second. Missed repeats are
// dropped instead of being caught up.
TEST_F(DelayedCallTest, ARepeatFasterThanTheFrameRunsOnceAFrame) {
  Caller* c = MakeCaller();
  c->InvokeRepeating(&Caller::A, 0.0f, 0.01f);
  RunUntil(1.0, 0.1f);
  EXPECT_EQ(c->calls.size(), 10u);  // one per 0.1 s frame, never a burst
}

TEST_F(DelayedCallTest, RunsWhileTheComponentIsDisabledOrItsObjectInactive) {
  Caller* c = MakeCaller();
  c->Invoke(&Caller::A, 0.1f);
  c->Invoke(&Caller::B, 0.2f);
  // The component is disabled before A is due at 0.1, and its object goes inactive before B is due
  // at 0.2, so each state is tested by one call.
  c->SetEnabled(false);
  RunUntil(0.15);
  c->gameObject()->SetActive(false);
  RunUntil(0.5);
  EXPECT_THAT(c->Names(), ElementsAre("A", "B"));
}

TEST_F(DelayedCallTest, IsDroppedWithItsComponent) {
  Caller* c = MakeCaller();
  Caller* survivor = MakeCaller();
  c->Invoke(&Caller::A, 0.5f);
  c->InvokeRepeating(&Caller::B, 0.1f, 0.1f);
  survivor->Invoke(&Caller::A, 0.5f);
  RunUntil(0.25);
  // Read before the destruction, because the component is freed at the end of a coming frame and
  // must not be touched after that. The repeats at 0.1 and 0.2 make two.
  size_t before = c->calls.size();
  EXPECT_EQ(before, 2u);
  Engine::Destroy(c->gameObject());
  RunUntil(1.0);  // a freed component would crash here (asan) or log more calls
  EXPECT_THAT(survivor->Names(), ElementsAre("A"));
}

TEST_F(DelayedCallTest, ACallScheduledByADelayedCallRunsOnALaterFrame) {
  Caller* c = MakeCaller();
  c->Invoke(&Caller::Chain, 0.1f);
  uint64_t chainFrame = 0, aFrame = 0;
  while (Time::time < 0.5) {
    engine->Tick(kFrame);
    // The count is read after each tick, so this stores the frame in which the first call ran;
    // zero means not seen yet.
    if (!chainFrame && c->calls.size() >= 1) chainFrame = Time::frameCount;
    if (!aFrame && c->calls.size() >= 2) aFrame = Time::frameCount;
  }
  EXPECT_THAT(c->Names(), ElementsAre("Chain", "A"));
  EXPECT_EQ(aFrame, chainFrame + 1);
}

TEST_F(DelayedCallTest, ACallWithNoDelayMadeInUpdateRunsAfterUpdateInTheSameFrame) {
  Probe* p = MakeProbe("p");
  p->onUpdate = [](Probe& self) {
    if (Time::frameCount == 1) self.Invoke(&Probe::Ping, 0.0f);
  };
  // Drops the creation lines, leaving just what the frame itself logs.
  ProbeLog::Clear();
  Frames(1);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.Start", "p.Update", "p.Ping", "p.LateUpdate"));
}

// A delayed call and a routine that fall due in the same frame: the call runs first.
Routine WaitThenB(Caller* c, float seconds) {
  co_await Wait(seconds);
  c->B();
}

TEST_F(DelayedCallTest, ADelayedCallRunsBeforeARoutineDueInTheSameFrame) {
  Caller* c = MakeCaller();
  Frames(1);
  // The routine is started first on purpose: if starting order decided, B would come before A.
  c->StartRoutine(WaitThenB(c, 0.5f));
  c->Invoke(&Caller::A, 0.5f);
  RunUntil(1.0);
  EXPECT_THAT(c->Names(), ElementsAre("A", "B"));
  ASSERT_EQ(c->calls.size(), 2u);
  EXPECT_EQ(c->calls[0].second, c->calls[1].second) << "the same frame";
}

}  // namespace
}  // namespace botyard::test

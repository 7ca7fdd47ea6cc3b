// Timed routines: run at once to the first wait, resume within a frame of their time, end with their object.
#include <gmock/gmock.h>

#include "platform/core/Check.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;

// Small coroutine bodies leave marks before and after their waits, and the tests start them
// through a Probe, advance the engine by frames and compare the marks with what is expected.
// WaitThenStamp records game times in the list behind Stamps, while the other bodies write lines
// to ProbeLog, where probes also log their own events. The stamp list is static and outlives a
// single test, so the fixture empties it before each one. A routine that was ended shows itself by
// a missing later mark.
struct Stamp {
  std::string what;
  double time;
};
std::vector<Stamp>& Stamps() {
  static std::vector<Stamp> s;
  return s;
}

// The name is taken by value because a coroutine keeps its parameters in its frame: a reference to
// the caller's temporary string would dangle after the first wait. An ended routine leaves only
// the ".begin" stamp.
Routine WaitThenStamp(std::string name, double seconds) {
  Stamps().push_back({name + ".begin", Time::time});
  co_await Wait(seconds);
  Stamps().push_back({name, Time::time});
}

// Each line carries its step and frame, so "a.1@3" is the second step, run in frame 3. The last
// step also waits, so the routine finishes one resume after its last line.
Routine Steps(std::string name, int count) {
  for (int i = 0; i < count; ++i) {
    ProbeLog::Lines().push_back(name + "." + std::to_string(i) + "@" + std::to_string(Time::frameCount));
    co_await NextFrame();
  }
}

Routine DeactivateSelfThenContinue(Ref<SceneObject> self) {
  ProbeLog::Lines().push_back("before");
  self->SetActive(false);
  ProbeLog::Lines().push_back("after deactivating");  // runs on to its next wait
  co_await NextFrame();
  ProbeLog::Lines().push_back("never");
}

Routine Inner(std::string name) {
  ProbeLog::Lines().push_back(name + ".inner.begin");
  co_await Wait(0.1);
  ProbeLog::Lines().push_back(name + ".inner.end");
}

// The inner routine is started, not awaited, so both waits count from the same moment and the
// inner one, at 0.1 s, ends before the outer one at 0.2 s.
Routine Outer(Ref<Probe> owner) {
  ProbeLog::Lines().push_back("outer.begin");
  owner->StartRoutine(Inner("nested"));
  ProbeLog::Lines().push_back("outer.after-start");
  co_await Wait(0.2);
  ProbeLog::Lines().push_back("outer.end");
}

class RoutineTest : public EngineTest {
 protected:
  RoutineTest() { Stamps().clear(); }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  Probe* p = MakeProbe("p");
  p->StartRoutine(WaitThenStamp("r", 1.0));
  ASSERT_EQ(Stamps().size(), 1u);
  EXPECT_EQ(Stamps()[0].what, "r.begin");
}

TEST_F(RoutineTest, ResumesWithinOneFrameOfItsTime) {
  struct Case {
    double wait;
    float dt;
  };
  for (Case c : {Case{0.5, kFrame}, Case{1.0, kFrame}, Case{2.5, kFrame}, Case{0.3, 0.1f}, Case{1.0, 1.0f / 30},
                 Case{0.0166, kFrame}}) {
    Stamps().clear();
    // The clock is not reset between cases, so each one measures from its own start.
    double start = Time::time;
    Probe* p = MakeProbe("p");
    p->StartRoutine(WaitThenStamp("r", c.wait));
    RunUntil(start + c.wait + 1.0, c.dt);
    ASSERT_EQ(Stamps().size(), 2u) << c.wait;
    double elapsed = Stamps()[1].time - start;
    // For a wait of 0.3 s in frames of 0.1 s, the resume must come from 0.3 s up to, but not
    // including, 0.4 s, give or take a microsecond of rounding.
    EXPECT_GE(elapsed, c.wait - 1e-6) << "wait " << c.wait << " dt " << c.dt;
    EXPECT_LT(elapsed, c.wait + c.dt + 1e-6) << "wait " << c.wait << " dt " << c.dt;
    Engine::Destroy(p->gameObject());
  }
}

TEST_F(RoutineTest, WaitsInScaledGameTime) {
  Probe* p = MakeProbe("p");
  Time::timeScale = 0.5f;
  p->StartRoutine(WaitThenStamp("r", 1.0));
  int frames = 0;
  // Each tick adds 0.1 * 0.5 = 0.05 s of game time, so 1 s takes 20 ticks. The cap ends the loop
  // if the routine never resumes.
  while (Stamps().size() < 2 && frames < 1000) {
    engine->Tick(0.1f);
    ++frames;
  }
  EXPECT_EQ(frames, 20);  // 1 s of game time at half speed is 2 s of frames
}

TEST_F(RoutineTest, WaitZeroAndNextFrameResumeOnTheNextFrame) {
  Probe* p = MakeProbe("p");
  Frames(1);
  p->onUpdate = [](Probe& self) {
    // Starting inside an update puts the first step in frame 2 itself, so the test can tell a
    // resume in the same frame from one in the next.
    if (Time::frameCount == 2) {
      self.StartRoutine(Steps("a", 3));
      self.StartRoutine(WaitThenStamp("zero", 0.0));
    }
  };
  Frames(4);
  EXPECT_THAT(ProbeLog::With("a."), ElementsAre("a.0@2", "a.1@3", "a.2@4"));
  ASSERT_EQ(Stamps().size(), 2u);
  // Even a wait of zero gives up the current frame: the two stamps lie one frame apart, not at the
  // same time.
  EXPECT_NEAR(Stamps()[1].time - Stamps()[0].time, kFrame, 1e-6);
}

TEST_F(RoutineTest, ResumeInTheOrderTheyWereSuspended) {
  Probe* p = MakeProbe("p");
  // These start before any frame has run, so step 0 carries frame 0 and the two frames below
  // supply steps 1 and 2.
  p->StartRoutine(Steps("x", 3));
  p->StartRoutine(Steps("y", 3));
  Probe* q = MakeProbe("q");
  q->StartRoutine(Steps("z", 3));
  Frames(2);
  std::vector<std::string> order;
  for (auto& l : ProbeLog::Lines())
    if (l.find('@') != std::string::npos) order.push_back(l);
  EXPECT_THAT(order, ElementsAre("x.0@0", "y.0@0", "z.0@0", "x.1@1", "y.1@1", "z.1@1", "x.2@2", "y.2@2", "z.2@2"));
}

TEST_F(RoutineTest, EndWhenTheirObjectIsDeactivatedOrDestroyedButNotWhenTheComponentIsDisabled) {
  Probe* deactivated = MakeProbe("deactivated");
  Probe* destroyed = MakeProbe("destroyed");
  Probe* disabled = MakeProbe("disabled");
  SceneObject* child = Engine::CreateObject("child", deactivated->gameObject());
  Probe* childProbe = child->AddComponent<Probe>();
  for (Probe* p : {deactivated, destroyed, disabled, childProbe}) p->StartRoutine(WaitThenStamp(p->label, 0.5));
  // One frame passes first, so all four routines are already suspended when their objects change.
  Frames(1);
  deactivated->gameObject()->SetActive(false);  // its child's routine ends too
  Engine::Destroy(destroyed->gameObject());
  disabled->SetEnabled(false);
  RunUntil(1.0);
  std::vector<std::string> finished;
  for (auto& s : Stamps())
    if (!s.what.ends_with(".begin")) finished.push_back(s.what);
  EXPECT_THAT(finished, ElementsAre("disabled"));
  // Reactivating does not bring an ended routine back.
  deactivated->gameObject()->SetActive(true);
  // This runs well past the 0.5 s the waits asked for, so a routine revived by the reactivation
  // would have had time to show.
  RunUntil(2.0);
  EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectRunsOnToItsNextWaitAndEnds) {
  Probe* p = MakeProbe("p");
  p->StartRoutine(DeactivateSelfThenContinue(Ref<SceneObject>(p->gameObject())));
  Frames(3);
  EXPECT_THAT(ProbeLog::With("before"), ElementsAre("before"));
  EXPECT_THAT(ProbeLog::With("after"), ElementsAre("after deactivating"));
  EXPECT_TRUE(ProbeLog::With("never").empty());
  EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatResumesAndDeactivatesItsObjectEndsToo) {
  Probe* p = MakeProbe("p");
  p->onUpdate = [](Probe& self) {
    // Here the start falls inside the update of frame 1, so the object goes inactive in the middle
    // of a tick rather than between frames.
    if (Time::frameCount == 1) self.StartRoutine(DeactivateSelfThenContinue(Ref<SceneObject>(self.gameObject())));
  };
  Frames(3);
  EXPECT_THAT(ProbeLog::With("after"), ElementsAre("after deactivating"));
  EXPECT_TRUE(ProbeLog::With("never").empty());
}

TEST_F(RoutineTest, NestedStartsRunTheInnerBodyAtOnce) {
  Probe* p = MakeProbe("p");
  ProbeLog::Clear();
  p->StartRoutine(Outer(Ref<Probe>(p)));
  RunUntil(0.5);
  std::vector<std::string> routine;
  for (auto& l : ProbeLog::Lines())
    if (l.rfind("p.", 0) != 0) routine.push_back(l);
  EXPECT_THAT(routine, ElementsAre("outer.begin", "nested.inner.begin", "outer.after-start", "nested.inner.end",
                                   "outer.end"));
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartOne) {
  Probe* p = MakeProbe("p");
  p->gameObject()->SetActive(false);
  // Where a broken contract aborts, the start has to run in the child process of a death test.
  // Elsewhere it is reported as one error and the body does not run at all, not even to its
  // ".begin" stamp.
  if (kContractBreakAborts) {
    EXPECT_DEATH(p->StartRoutine(WaitThenStamp("r", 0.1)), "a routine cannot start on the inactive object");
    return;
  }
  p->StartRoutine(WaitThenStamp("r", 0.1));
  EXPECT_TRUE(Stamps().empty());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], ::testing::HasSubstr("inactive"));
}

TEST_F(RoutineTest, AReloadEndsEveryRoutine) {
  ASSERT_TRUE(engine->LoadSceneNow("empty"));
  for (int i = 0; i < 5; ++i) MakeProbe("p" + std::to_string(i))->StartRoutine(WaitThenStamp("r", 1.0));
  EXPECT_EQ(engine->Routines().Count(), 5u);
  engine->ReloadActiveScene();
  Frames(1);
  // Runs past the 1 s waits, so a routine that outlived the reload would add a sixth stamp.
  RunUntil(2.0);
  EXPECT_EQ(Stamps().size(), 5u);  // the five begins only
  EXPECT_EQ(engine->Routines().Count(), 0u);
}

}  // namespace
}  // namespace botyard::test

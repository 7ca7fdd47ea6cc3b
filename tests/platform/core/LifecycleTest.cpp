// The lifecycle and the order of one frame.
#include <gmock/gmock.h>

#include "platform/core/Check.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Up to the co_await this runs inside StartRoutine itself, so "routine.begin" lands right behind
// "a.Start"; the rest runs one frame later, between the Updates and the LateUpdates. The text is
// taken by value because the coroutine must still own it after the suspension, when the caller's
// string literal has long been converted and dropped.
Routine LogAfterFrame(std::string text) {
  ProbeLog::Lines().push_back(text + ".begin");
  co_await NextFrame();
  ProbeLog::Lines().push_back(text + ".resumed");
}

// Logs the engine's own phases that a component cannot see.
class PhaseSystem : public EngineSystem {
 public:
  // Each phase logs one line, so its place among the probes' lines shows that the system's turn
  // comes after the components' turn in the same phase.
  void Update() override { ProbeLog::Lines().push_back("system.Update"); }
  void FixedStep(float) override { ProbeLog::Lines().push_back("system.FixedStep"); }
  void SceneLoaded() override { ProbeLog::Lines().push_back("system.SceneLoaded"); }
};

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInOrder) {
  ASSERT_TRUE(engine->LoadSceneNow("empty"));
  PhaseSystem system;
  // The engine is handed the address of a local, so the RemoveSystem at the end has to run before
  // the system goes out of scope.
  engine->AddSystem(&system);
  Probe* a = MakeProbe("a");
  Probe* doomed = MakeProbe("doomed");
  a->logFixed = doomed->logFixed = true;
  // The hook runs within a's Start, after "a.Start" is logged. The Ping with zero delay does not
  // run here: it waits until the Updates of the same frame are over.
  a->onStart = [](Probe& p) {
    p.Invoke(&Probe::Ping, 0.0f);
    p.StartRoutine(LogAfterFrame("routine"));
  };
  a->onUpdate = [doomed](Probe&) {
    // The second Tick. Both requests come from the middle of Update, yet doomed still gets its
    // Update and LateUpdate, since neither request takes effect before the end of the frame.
    if (Time::frameCount == 2) {
      Engine::Destroy(doomed->gameObject());
      Engine::Get().ReloadActiveScene();
    }
  };
  // Drops the OnCreate and OnEnable lines that MakeProbe has already logged, so the lists below
  // hold frame phases alone.
  ProbeLog::Clear();
  // 0.02 s frames: one physics step each.
  engine->Tick(0.02f);
  EXPECT_THAT(ProbeLog::Lines(),
              ElementsAre("a.Start", "routine.begin", "doomed.Start", "a.FixedUpdate", "doomed.FixedUpdate",
                          "system.FixedStep", "a.Update", "doomed.Update", "system.Update", "a.Ping", "a.LateUpdate",
                          "doomed.LateUpdate"));
  ProbeLog::Clear();
  engine->Tick(0.02f);
  EXPECT_THAT(ProbeLog::Lines(),
              ElementsAre("a.FixedUpdate", "doomed.FixedUpdate", "system.FixedStep", "a.Update", "doomed.Update",
                          "system.Update", "routine.resumed", "a.LateUpdate", "doomed.LateUpdate",
                          // end of frame: the destruction, then the scene reload
                          "doomed.OnDisable", "doomed.OnDestroy", "a.OnDisable", "a.OnDestroy", "system.SceneLoaded"));
  engine->RemoveSystem(&system);
}

TEST_F(LifecycleTest, FixedUpdateRunsOncePerPhysicsStepBehindTheClock) {
  Probe* p = MakeProbe("p");
  int steps = 0;
  // Inside a physics step deltaTime reads as the fixed step, while the same field read from Update
  // gives the scaled frame time.
  p->onFixedUpdate = [&](Probe&) {
    ++steps;
    EXPECT_FLOAT_EQ(Time::deltaTime, Time::fixedDeltaTime);
  };
  // The factor timeScale keeps this true in the paused frame as well: 0.05 * 0 = 0, and Update
  // still runs.
  p->onUpdate = [](Probe&) { EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f * Time::timeScale); };
  engine->Tick(0.05f);  // 0.05 s: two steps, 0.01 s carried over
  EXPECT_EQ(steps, 2);
  engine->Tick(0.05f);  // 0.10 s: three more (0.06, 0.08, 0.10)
  EXPECT_EQ(steps, 5);
  Time::timeScale = 0.0f;  // paused: no time, no steps
  engine->Tick(0.05f);
  EXPECT_EQ(steps, 5);
}

// Start appears once and the Update pair once per frame. FixedUpdate is missing from the lists
// because logFixed is off by default, not because no step ran.
TEST_F(LifecycleTest, CreationRunsOnCreateAndOnEnableAtOnceAndStartBeforeTheFirstUpdate) {
  Probe* p = MakeProbe("p");
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.OnCreate", "p.OnEnable"));
  ProbeLog::Clear();
  Frames(2);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"));
  EXPECT_TRUE(p->IsLive());
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartOnTheNextOne) {
  Probe* spawner = MakeProbe("spawner");
  Probe* child = nullptr;
  spawner->onUpdate = [&](Probe&) {
    // Without the frame check every Update would make another child, and their lines would mix
    // under the same prefix.
    if (Time::frameCount == 2) child = MakeProbe("child");
  };
  Frames(1);
  ProbeLog::Clear();
  Frames(1);  // frame 2: the child is made during Update
  EXPECT_THAT(ProbeLog::With("child"), ElementsAre("child.OnCreate", "child.OnEnable"));
  ProbeLog::Clear();
  Frames(1);
  EXPECT_THAT(ProbeLog::With("child"), ElementsAre("child.Start", "child.Update", "child.LateUpdate"));
}

// Here the new object appears while the Start pass itself is running; that pass must not pick it
// up, nor may the Update and LateUpdate passes that follow in the same frame.
TEST_F(LifecycleTest, ObjectsCreatedDuringStartAlsoWaitForTheNextFrame) {
  Probe* maker = MakeProbe("maker");
  maker->onStart = [](Probe&) { MakeProbe("late"); };
  Frames(1);
  EXPECT_THAT(ProbeLog::With("late"), ElementsAre("late.OnCreate", "late.OnEnable"));
  Frames(1);
  EXPECT_THAT(ProbeLog::With("late"),
              ElementsAre("late.OnCreate", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(LifecycleTest, StartRunsInCreationOrder) {
  MakeProbe("first");
  MakeProbe("second");
  MakeProbe("third");
  ProbeLog::Clear();
  Frames(1);
  // With matches a plain prefix, so "first.S" selects first's Start and leaves out its Update and
  // LateUpdate.
  EXPECT_THAT(ProbeLog::With("first.S"), ElementsAre("first.Start"));
  std::vector<std::string> starts;
  for (auto& l : ProbeLog::Lines())
    if (l.ends_with(".Start")) starts.push_back(l);
  EXPECT_THAT(starts, ElementsAre("first.Start", "second.Start", "third.Start"));
}

TEST_F(LifecycleTest, AnInactiveObjectIsCreatedWhenFirstActivated) {
  SceneObject* parent = Engine::CreateObject("parent");
  parent->SetActive(false);
  Probe* p = MakeProbe("p", parent);  // active itself, inactive in the hierarchy
  EXPECT_THAT(ProbeLog::Lines(), IsEmpty());
  Frames(3);
  EXPECT_THAT(ProbeLog::Lines(), IsEmpty());
  parent->SetActive(true);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.OnCreate", "p.OnEnable"));
  ProbeLog::Clear();
  // No frame has run since the activation, so Start is still owed. That is why it shows up after
  // the second activation further down.
  parent->SetActive(false);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.OnDisable"));
  ProbeLog::Clear();
  // The log was cleared before these frames, so a call made while the parent is off would show up
  // in front of "p.OnEnable" below.
  Frames(2);
  parent->SetActive(true);  // OnCreate only once
  Frames(1);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));
  EXPECT_TRUE(p->IsLive());
}

TEST_F(LifecycleTest, ADisabledComponentIsCreatedButNotEnabledOrUpdated) {
  SceneObject* o = Engine::CreateObject("o");
  // With the object off, adding the component calls nothing yet. That leaves time to set the label
  // and the enabled flag before OnCreate; on an active object OnCreate and OnEnable would run at
  // once, under the default label "probe".
  o->SetActive(false);
  Probe* p = o->AddComponent<Probe>();
  p->label = "p";
  p->SetEnabled(false);
  o->SetActive(true);
  Frames(2);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.OnCreate"));
  ProbeLog::Clear();
  p->SetEnabled(true);
  Frames(1);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));
}

// The flags are compared for equality, so a bit too many fails just as a missing one does. A new
// override in Probe or UpdateCounter has to be added here too.
TEST_F(LifecycleTest, OnlyTheCallsAComponentImplementsAreScheduled) {
  const ComponentType& counter = ComponentType::Of<UpdateCounter>();
  EXPECT_EQ(counter.flags, uint32_t(kHasUpdate));
  const ComponentType& probe = ComponentType::Of<Probe>();
  EXPECT_EQ(probe.flags, uint32_t(kHasOnCreate | kHasOnEnable | kHasOnDisable | kHasStart | kHasUpdate |
                                  kHasLateUpdate | kHasFixedUpdate | kHasOnDestroy));
  auto* c = Engine::CreateObject("c")->AddComponent<UpdateCounter>();
  Frames(3);
  EXPECT_EQ(c->updates, 3);
}

TEST_F(LifecycleTest, ComponentsAddedDuringAPassDoNotRunInIt) {
  Probe* p = MakeProbe("p");
  UpdateCounter* added = nullptr;
  p->onUpdate = [&](Probe& self) {
    // The null check limits this to one counter. It is added in the Update pass of frame 1 and
    // counts from frame 2, hence 0 and then 2 after two more frames.
    if (!added) added = self.gameObject()->AddComponent<UpdateCounter>();
  };
  Frames(1);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->updates, 0);
  Frames(2);
  EXPECT_EQ(added->updates, 2);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNullAfterIt) {
  Probe* p = MakeProbe("p");
  Probe* victim = MakeProbe("victim");
  SceneObject* child = Engine::CreateObject("child", victim->gameObject());
  Ref<SceneObject> victimRef(victim->gameObject());
  Ref<SceneObject> childRef(child);
  Ref<Probe> probeRef(victim);
  // Gets the Start calls out of the way, so the second frame logs nothing but the victim's Update,
  // LateUpdate and destruction.
  Frames(1);
  bool usableAfterDestroy = false;
  p->onUpdate = [&](Probe&) {
    if (Time::frameCount != 2) return;
    Engine::Destroy(victim->gameObject());
    // Evaluated right after the request: both refs and the lookup by name must still reach the
    // object. As p was created first, the victim's own Update is yet to come in this frame.
    usableAfterDestroy = victimRef.Get() && probeRef.Get() && Engine::Find("victim") == victimRef.Get();
  };
  p->onLateUpdate = [&](Probe&) {
    if (Time::frameCount == 2) {
      EXPECT_TRUE(probeRef.Get()) << "still there in LateUpdate";
    }
  };
  ProbeLog::Clear();
  Frames(1);
  EXPECT_TRUE(usableAfterDestroy);
  EXPECT_THAT(ProbeLog::With("victim"), ElementsAre("victim.Update", "victim.LateUpdate", "victim.OnDisable",
                                                    "victim.OnDestroy"));
  EXPECT_EQ(victimRef.Get(), nullptr);
  EXPECT_EQ(childRef.Get(), nullptr) << "children go with their parent";
  EXPECT_EQ(probeRef.Get(), nullptr);
  EXPECT_EQ(Engine::Find("victim"), nullptr);
  Frames(2);  // nothing runs on it any more
  // The log was not cleared in between, so the same four lines mean that the two extra frames
  // added none.
  EXPECT_THAT(ProbeLog::With("victim"), ElementsAre("victim.Update", "victim.LateUpdate", "victim.OnDisable",
                                                    "victim.OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestroyComesAtTheEndOfTheFrameInWhichItsTimeComes) {
  Probe* p = MakeProbe("p");
  Ref<SceneObject> ref(p->gameObject());
  Engine::Destroy(p->gameObject(), 0.5f);
  // The value -1 means not gone yet, so the first Tick that leaves the ref null is the one
  // recorded. If the object never went, -1 would fail the lower bound below.
  double goneAt = -1;
  while (Time::time < 1.0) {
    engine->Tick(kFrame);
    if (goneAt < 0 && !ref.Get()) goneAt = Time::time;
  }
  // The small slack allows for rounding in the summed frame times. The upper bound demands the
  // first frame end at or past 0.5 s, less than one frame late.
  EXPECT_GE(goneAt, 0.5 - 1e-6);
  EXPECT_LT(goneAt, 0.5 + kFrame);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Probe* p = MakeProbe("p");
  auto* counter = p->gameObject()->AddComponent<UpdateCounter>();
  Ref<Probe> ref(p);
  // Requested before any frame has run, and still the probe goes through Start, Update and
  // LateUpdate first. The counter on the same object keeps running.
  Engine::Destroy(p);
  Frames(1);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(counter->gameObject()->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(counter->updates, 1);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.OnCreate", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                             "p.OnDisable", "p.OnDestroy"));
}

TEST_F(LifecycleTest, DestroysRequestedDuringDestructionHappenInTheSameFrame) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Ref<Probe> bRef(b);
  // Runs while the end-of-frame destruction is under way. One frame must be enough for b too, so
  // requests added during that work are handled before the frame is over.
  a->onDestroy = [b](Probe&) { Engine::Destroy(b->gameObject()); };
  Engine::Destroy(a->gameObject());
  Frames(1);
  EXPECT_EQ(bRef.Get(), nullptr);
}

TEST_F(LifecycleTest, ManyObjectsDestroyedInOneFrameLeaveTheOthersRunning) {
  std::vector<Probe*> probes;
  for (int i = 0; i < 20; ++i) probes.push_back(MakeProbe("p" + std::to_string(i)));
  Frames(1);
  // Every other one destroys its right neighbour from Update.
  for (int i = 0; i < 20; i += 2) {
    // A Ref instead of a raw pointer, because the hook fires again in later frames, when the
    // neighbour is gone and Get returns null. The hook copies the Ref, as this variable ends with
    // each round of the loop.
    Ref<SceneObject> next(probes[size_t(i + 1)]->gameObject());
    probes[size_t(i)]->onUpdate = [next](Probe&) { Engine::Destroy(next.Get()); };
  }
  Frames(1);
  ProbeLog::Clear();
  Frames(1);
  EXPECT_EQ(ProbeLog::Lines().size(), 20u);  // ten survivors, Update and LateUpdate each
  // Each probe sits on a root object of its own: 20 made, 10 destroyed, 10 left.
  EXPECT_EQ(engine->Roots().size(), 10u);
}

TEST_F(LifecycleTest, SetParentKeepsTheWorldPoseAndFollowsTheNewParentsActiveFlag) {
  SceneObject* a = Engine::CreateObject("a");
  a->transform.localPosition = {1, 2, 3};
  // The new parent is both moved and turned, so p can stay at (5, 0, 0) only if its local position
  // is recomputed: it lies (4, -2, -3) away from a, before a's rotation is undone.
  a->transform.SetLocalEulerAngles({0, 90, 0});
  SceneObject* off = Engine::CreateObject("off");
  off->SetActive(false);
  Probe* p = MakeProbe("p");
  p->transform().SetPosition({5, 0, 0});
  p->gameObject()->SetParent(a);
  EXPECT_NEAR(glm::distance(p->transform().Position(), glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(p->gameObject()->Parent(), a);
  ProbeLog::Clear();
  // Moving below an inactive parent disables p at once, without waiting for a frame. The pose is
  // not checked after this move.
  p->gameObject()->SetParent(off, false);
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("p.OnDisable"));
  EXPECT_FALSE(p->gameObject()->activeInHierarchy());
}

TEST_F(LifecycleTest, SetParentRefusesACycleLoudlyAndChangesNothing) {
  SceneObject* root = Engine::CreateObject("root");
  SceneObject* a = Engine::CreateObject("a", root);
  SceneObject* b = Engine::CreateObject("b", a);
  SceneObject* c = Engine::CreateObject("c", b);
  a->transform.localPosition = {1, 2, 3};
  const glm::vec3 before = a->transform.Position();
  // Where a broken contract aborts, the refusal can be observed only in the child process of a
  // death test. The test ends there, since the calls below would take down the test program
  // itself.
  if (kContractBreakAborts) {
    EXPECT_DEATH(a->SetParent(b), "\"root/a\" cannot become a child of \"root/a/b\", which lies below it");
    return;
  }
  struct Case {
    SceneObject* parent;
    const char* named;
  };
  // The parent is a itself, its child and its grandchild, so a check that looks just one level
  // down would let the last case through.
  for (const Case& k : {Case{a, "\"root/a\" cannot become a child of \"root/a\", which is itself"},
                        Case{b, "\"root/a\" cannot become a child of \"root/a/b\", which lies below it"},
                        Case{c, "\"root/a\" cannot become a child of \"root/a/b/c\", which lies below it"}}) {
    // Cleared for each case, so that exactly one error has to come from this one call.
    log.Clear();
    a->SetParent(k.parent);
    ASSERT_EQ(Errors().size(), 1u) << k.named;
    EXPECT_NE(Errors()[0].find(k.named), std::string::npos) << Errors()[0];
    EXPECT_EQ(a->Parent(), root);
    // Must hold before Child(0) is read below.
    ASSERT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(root->Child(0), a);
    EXPECT_EQ(c->Parent(), b);
    // Compared exactly, without a tolerance: a refused move must not even recompute the pose.
    EXPECT_EQ(a->transform.Position(), before);
    EXPECT_TRUE(c->activeInHierarchy());
  }
  // A legal move still works and says nothing.
  log.Clear();
  // The grandchild moves up to the root, which is not below it, so no cycle can form.
  c->SetParent(root);
  EXPECT_EQ(c->Parent(), root);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace botyard::test

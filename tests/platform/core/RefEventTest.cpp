// Handles that go null, class-wide instances across a reload, and class-wide events.
#include <gmock/gmock.h>

#include "platform/core/Event.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;

// Nothing here ever resets the static handle, so when it reads null after a reload, that comes
// from the handle noticing that its object is gone.
class Singleton : public Component {
 public:
  static inline Ref<Singleton> instance;
  void OnCreate() override { instance = this; }
};

using RefTest = EngineTest;

TEST_F(RefTest, ZeroIsNullAndAHandleKeepsItsGenerationAfterTheSlotIsReused) {
  Ref<SceneObject> none;
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_EQ(none.Key(), 0u);
  SceneObject* first = Engine::CreateObject("first");
  Ref<SceneObject> old(first);
  uint32_t slot = old.Slot();
  Engine::Destroy(first);
  // The handle is checked only after a full frame, which gives the destroy time to take effect.
  Frames(1);
  EXPECT_TRUE(old.IsNull());
  // New objects may take the freed slot, never the old handle.
  std::vector<Ref<SceneObject>> fresh;
  // Any of the eight may take the freed slot, but at least one must. Otherwise the last check
  // would not show that the generation tells the old object from the new one.
  for (int i = 0; i < 8; ++i) fresh.emplace_back(Engine::CreateObject("n"));
  bool reused = false;
  for (auto& f : fresh) reused = reused || f.Slot() == slot;
  EXPECT_TRUE(reused);
  EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(RefTest, AComponentRefDowncastsAndGoesNullWithItsObject) {
  Probe* p = MakeProbe("p");
  Ref<Component> base(p);
  EXPECT_EQ(base.As<Probe>().Get(), p);
  // A cast to the wrong type gives an empty handle, not a pointer of the wrong class.
  EXPECT_EQ(base.As<UpdateCounter>().Get(), nullptr);
  Ref<Component> widened = Ref<Probe>(p);
  EXPECT_EQ(widened.Get(), p);
  Engine::Destroy(p->gameObject());
  Frames(1);
  EXPECT_EQ(base.Get(), nullptr);
}

TEST_F(RefTest, AClassWideInstanceReadsNoneAfterAReloadAndTheNewOneTakesOver) {
  ASSERT_TRUE(engine->LoadSceneNow("empty"));
  Engine::CreateObject("manager")->AddComponent<Singleton>();
  // No frame has run since AddComponent, so OnCreate must have run inside that call.
  Singleton* first = Singleton::instance.Get();
  ASSERT_NE(first, nullptr);
  engine->ReloadActiveScene();
  Frames(1);
  EXPECT_EQ(Singleton::instance.Get(), nullptr);
  Engine::CreateObject("manager")->AddComponent<Singleton>();
  EXPECT_NE(Singleton::instance.Get(), nullptr);
  engine->ReloadActiveScene();
  Frames(1);
  EXPECT_EQ(Singleton::instance.Get(), nullptr);
}

TEST(EventTest, RaisesInSubscriptionOrderAndUnsubscribesWhenTheSubscriptionGoes) {
  Event<int> e;
  std::vector<std::string> calls;
  Subscription a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  {
    Subscription b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Raise(1);
  }
  // The second subscription ended with its scope, so only the first one hears this raise.
  e.Raise(2);
  // Moving hands the subscription over without ending it: raise 3 still arrives, and resetting the
  // new holder stops raise 4.
  Subscription moved = std::move(a);
  e.Raise(3);
  moved.Reset();
  e.Raise(4);
  EXPECT_THAT(calls, ElementsAre("a1", "b1", "a2", "a3"));
  EXPECT_EQ(e.Count(), 0u);
}

TEST(EventTest, ToleratesSubscribingAndUnsubscribingDuringARaise) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription first, second, third, late;
  first = e.Subscribe([&] {
    calls.push_back("first");
    second.Reset();  // removed during the raise: not called
    if (!late.Active()) late = e.Subscribe([&] { calls.push_back("late"); });  // first called next raise
  });
  second = e.Subscribe([&] { calls.push_back("second"); });
  third = e.Subscribe([&] {
    calls.push_back("third");
    third.Reset();  // removes itself while running
  });
  // In the first raise, "first" drops second and adds late, then "third" runs and removes itself.
  // In the second raise, "first" finds late active and adds nothing, and "late" runs after it.
  e.Raise();
  e.Raise();
  EXPECT_THAT(calls, ElementsAre("first", "third", "first", "late"));
}

TEST(EventTest, ASubscriptionOutlivingItsEventIsHarmless) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
  }
  // The event is already gone, so the reset must not reach into it.
  s.Reset();
  EXPECT_FALSE(s.Active());
}

}  // namespace
}  // namespace botyard::test

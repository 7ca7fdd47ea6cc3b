// The physics component layer: colliders and bodies on scene objects, trigger events to both objects.
#include <gmock/gmock.h>

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/support/Harness.h"
namespace botyard::test {
namespace {

using ::testing::ElementsAre;

// Records the trigger events of its object as "self>other.Enter".
class TriggerLog : public Component {
 public:
  // One log is shared by all TriggerLog components, so the lines from both sides of a contact
  // stand in the order in which they were delivered. As a function-local static it outlives a
  // test, which is why the fixture's constructor clears it.
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> l;
    return l;
  }
  // Optional hook of a single object, skipped when empty. It runs after the line is recorded, so a
  // handler that deactivates or destroys objects cannot lose the entry of the call it is running
  // in.
  std::function<void(Collider*)> onEnter;
  void OnTriggerEnter(Collider* other) override {
    Lines().push_back(gameObject()->name + ">" + other->gameObject()->name + ".Enter");
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider* other) override {
    Lines().push_back(gameObject()->name + ">" + other->gameObject()->name + ".Exit");
  }
};

class PhysicsComponentsTest : public HarnessTest {
 protected:
  PhysicsComponentsTest() : HarnessTest({.content = TestContent("platform/core/content")}) {
    TriggerLog::Lines().clear();
  }

  // A solid box of 1 unit on a kinematic body, so gravity does not move it and a test can carry it
  // by its transform. The size is written straight to a field, and Refresh has to follow that
  // write.
  SceneObject* Robot(const std::string& name, glm::vec3 at) {
    SceneObject* o = Engine::CreateObject(name);
    o->transform.SetPosition(at);
    o->AddComponent<TriggerLog>();
    auto* box = o->AddComponent<BoxCollider>();
    box->size = glm::vec3(1.0f);
    box->Refresh();
    o->AddComponent<Body>()->SetKinematic(true);
    return o;
  }
  // A trigger box that reaches 1 unit from its centre on each axis. It has no Body. A Robot
  // reaches half a unit, so along one axis the two touch from 1.5 apart.
  SceneObject* Gate(const std::string& name, glm::vec3 at) {
    SceneObject* o = Engine::CreateObject(name);
    o->transform.SetPosition(at);
    o->AddComponent<TriggerLog>();
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(2.0f);
    box->Refresh();
    return o;
  }
  // One physics step a frame.
  void Frames(int n) { Harness::Frames(n, 0.02f); }
};

// Fifty steps of 0.2 carry the robot across the whole overlap, from x = -1.5 to 1.5. The contact
// lasts many steps, yet only its start and its end may be logged.
TEST_F(PhysicsComponentsTest, AKinematicRobotMovedThroughATriggerGetsOneEnterAndOneExitOnBothSides) {
  SceneObject* gate = Gate("gate", {0, 0, 0});
  SceneObject* robot = Robot("robot", {-5, 0, 0});
  std::vector<double> enters;
  robot->GetComponent<TriggerLog>()->onEnter = [&](Collider*) { enters.push_back(Time::time); };
  // 0.2 units per step, from x = -5 to +5.
  for (int i = 0; i < 50; ++i) {
    robot->transform.SetPosition(robot->transform.Position() + glm::vec3(0.2f, 0, 0));
    Frames(1);
  }
  // The order is checked too: the gate was created first and hears each event before the robot
  // does.
  EXPECT_THAT(TriggerLog::Lines(),
              ElementsAre("gate>robot.Enter", "robot>gate.Enter", "gate>robot.Exit", "robot>gate.Exit"));
  // The sum below gives 17.5 steps, or 0.35 s, but a position is only tested once a step, so the
  // first overlap is found on step 18 at x = -1.4. A tolerance just above one step of 0.02 s
  // absorbs that.
  ASSERT_EQ(enters.size(), 1u);
  // Touching once the robot's right face passes the gate's left face at x = -1.5 (robot centre).
  EXPECT_NEAR(enters[0], (5.0 - 1.5) / 0.2 * 0.02, 0.021);
  EXPECT_NE(gate, nullptr);
}

// Components are found by their exact type and by any base they derive from, never by an unrelated type.
TEST_F(PhysicsComponentsTest, CollidersAreFoundByTheirOwnTypeAndByTheirBase) {
  SceneObject* o = Engine::CreateObject("o");
  auto* sphere = o->AddComponent<SphereCollider>();
  auto* box = o->AddComponent<BoxCollider>();
  EXPECT_EQ(o->GetComponent<SphereCollider>(), sphere);
  EXPECT_EQ(o->GetComponent<BoxCollider>(), box);
  // A lookup by a base type gives the first match in the order of adding, here the sphere. Adding
  // the box first would change the result here and on the next line.
  EXPECT_EQ(o->GetComponent<Collider>(), sphere);
  EXPECT_EQ(o->GetComponent<Component>(), sphere);
  EXPECT_EQ(o->GetComponent<CapsuleCollider>(), nullptr);
  EXPECT_EQ(o->GetComponents<Collider>().size(), 2u);
  EXPECT_EQ(o->GetComponent<Body>(), nullptr);
}

TEST_F(PhysicsComponentsTest, TheOtherColliderIsPassed) {
  Gate("gate", {0, 0, 0});
  SceneObject* robot = Robot("robot", {0, 0, 0});
  Collider* seen = nullptr;
  robot->GetComponent<TriggerLog>()->onEnter = [&](Collider* other) { seen = other; };
  Frames(1);
  // Stops the test when no Enter came, because the next lines read through the pointer. The
  // robot's own box is solid, so isTrigger also tells the two colliders apart.
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->gameObject()->name, "gate");
  EXPECT_TRUE(seen->isTrigger);
}

TEST_F(PhysicsComponentsTest, DisablingAColliderEndsTheContactWithoutANewEnter) {
  Gate("gate", {0, 0, 0});
  SceneObject* robot = Robot("robot", {0, 0, 0});
  Frames(2);
  // Only the collider is switched off. Both objects stay active, so both hear the Exit, and the
  // extra frames give a wrong second Enter time to show.
  robot->GetComponent<BoxCollider>()->SetEnabled(false);
  Frames(3);
  EXPECT_THAT(TriggerLog::Lines(),
              ElementsAre("gate>robot.Enter", "robot>gate.Enter", "gate>robot.Exit", "robot>gate.Exit"));
  TriggerLog::Lines().clear();
  robot->GetComponent<BoxCollider>()->SetEnabled(true);  // still overlapping: a fresh enter
  Frames(2);
  EXPECT_THAT(TriggerLog::Lines(), ElementsAre("gate>robot.Enter", "robot>gate.Enter"));
}

TEST_F(PhysicsComponentsTest, ADeactivatedObjectHearsNothingAndItsContactEnds) {
  SceneObject* gate = Gate("gate", {0, 0, 0});
  SceneObject* robot = Robot("robot", {0, 0, 0});
  Frames(2);
  TriggerLog::Lines().clear();
  // The whole object goes inactive here, not just its collider, so the robot's own Exit is dropped
  // and the gate alone hears that the contact ended.
  robot->SetActive(false);
  Frames(2);
  EXPECT_THAT(TriggerLog::Lines(), ElementsAre("gate>robot.Exit"));
  EXPECT_NE(gate, nullptr);
}

TEST_F(PhysicsComponentsTest, ADestroyedObjectGetsNoEventAndNeitherDoesItsPartner) {
  Gate("gate", {0, 0, 0});
  SceneObject* robot = Robot("robot", {0, 0, 0});
  Frames(2);
  TriggerLog::Lines().clear();
  // Destroying differs from deactivating: the gate gets no Exit either. The contact must still be
  // gone from the physics world, which the count checks.
  Engine::Destroy(robot);
  Frames(3);
  EXPECT_TRUE(TriggerLog::Lines().empty());
  EXPECT_EQ(PhysicsSystem::Get().World().ContactCount(), 0u);
}

TEST_F(PhysicsComponentsTest, AnObjectDestroyedByAnEarlierHandlerOfTheSameStepIsSkipped) {
  // Both robots enter the gate in the same step; the gate's handler deactivates whichever it hears of first.
  SceneObject* gate = Gate("gate", {0, 0, 0});
  Robot("a", {0, 0, 0.2f});
  Robot("b", {0, 0, -0.2f});
  // The first Enter already deactivates both robots by name, while the other events of the step
  // are still waiting to be delivered.
  gate->GetComponent<TriggerLog>()->onEnter = [](Collider*) {
    for (auto* name : {"a", "b"})
      if (SceneObject* o = Engine::Find(name)) o->SetActive(false);
  };
  Frames(1);
  // Neither robot logs its own Enter, since both were inactive when their turn came. The gate is
  // still active and so still hears about b.
  EXPECT_THAT(TriggerLog::Lines(), ElementsAre("gate>a.Enter", "gate>b.Enter"));
}

// What a trigger call may do: a Destroy is deferred (both robots still hear their own Enter of this step),
// and an object created with a collider takes part from the next step on.
TEST_F(PhysicsComponentsTest, InsideATriggerCallDestroysWaitForTheFrameAndNewCollidersForTheNextStep) {
  SceneObject* gate = Gate("gate", {0, 0, 0});
  // These handles turn false once their object is gone, so they can be tested after the frame,
  // when a raw pointer would dangle.
  Ref<SceneObject> a = Robot("a", {0, 0, 0.2f});
  Ref<SceneObject> b = Robot("b", {0, 0, -0.2f});
  bool made = false;
  gate->GetComponent<TriggerLog>()->onEnter = [&](Collider* other) {
    Engine::Destroy(other->gameObject());
    // The handler runs once for a and once for b. The flag keeps the second call from making
    // another c.
    if (!made) made = Robot("c", {0, 0, 0}) != nullptr;
  };
  Frames(1);
  EXPECT_THAT(TriggerLog::Lines(), ::testing::UnorderedElementsAre("gate>a.Enter", "a>gate.Enter", "gate>b.Enter",
                                                                  "b>gate.Enter"));
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  // Clearing here leaves the next frame's lines alone in the log: c enters, and the destroyed a
  // and b add no Exit.
  TriggerLog::Lines().clear();
  Frames(1);
  EXPECT_THAT(TriggerLog::Lines(), ::testing::UnorderedElementsAre("gate>c.Enter", "c>gate.Enter"));
}

TEST_F(PhysicsComponentsTest, ANonKinematicBodyFallsAndItsTransformFollows) {
  SceneObject* crate = Engine::CreateObject("crate");
  crate->transform.SetPosition({0, 10, 0});
  crate->AddComponent<BoxCollider>();
  Body* body = crate->AddComponent<Body>();
  body->isKinematic = false;
  body->SetKinematic(false);
  for (int i = 0; i < 50; ++i) engine->Tick(0.02f);  // 1 s
  // Free fall: 10 - g t^2 / 2 = 5.1
  EXPECT_NEAR(crate->transform.Position().y, 10.0f - 0.5f * 9.81f, 0.3f);
  EXPECT_LT(body->Velocity().y, -9.0f);
  // A teleport by game code is taken over by the body.
  crate->transform.SetPosition({3, 20, 0});
  // One tick at the speed gathered so far, about 10 units per second, would lower the crate by
  // only 0.2, so a height above 19 shows that the fall goes on from the new place.
  engine->Tick(0.02f);
  EXPECT_NEAR(crate->transform.Position().x, 3.0f, 1e-4f);
  EXPECT_GT(crate->transform.Position().y, 19.0f);
}

TEST_F(PhysicsComponentsTest, ABodyWithoutGravityKeepsItsVelocity) {
  SceneObject* o = Engine::CreateObject("puck");
  o->AddComponent<SphereCollider>();
  Body* body = o->AddComponent<Body>();
  body->useGravity = false;
  body->isKinematic = false;
  body->SetEnabled(false);
  body->SetEnabled(true);  // re-read its fields
  body->SetVelocity({2, 0, 0});
  for (int i = 0; i < 50; ++i) engine->Tick(0.02f);
  // At 2 units per second for 50 ticks of 0.02 s the puck covers 2 units, and y stays put because
  // gravity is off.
  EXPECT_NEAR(o->transform.Position().x, 2.0f, 0.05f);
  EXPECT_NEAR(o->transform.Position().y, 0.0f, 1e-4f);
  // The change is read back without another tick, so it has to reach the velocity at once.
  body->AddForce({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsComponentsTest, CollidersAndBodiesAreContentTypes) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const Case cases[] = {{"BoxCollider", {"center", "size", "isTrigger"}},
                        {"SphereCollider", {"center", "radius", "isTrigger"}},
                        {"CapsuleCollider", {"center", "radius", "height", "isTrigger"}},
                        {"Body", {"isKinematic", "useGravity", "mass"}}};
  for (const Case& c : cases) {
    const ComponentType* t = TypeTable::Get().Find(c.type);
    // Types are looked up by name, as text. The assertion guards the reads through t, and c.type
    // in the message tells which row failed.
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_TRUE(t->make) << c.type;
    for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
  }
  SceneObject* o = Engine::CreateObject("capsule");
  auto* capsule = o->AddComponent<CapsuleCollider>();
  // Neither Refresh nor a tick comes before this, so adding the component must by itself register
  // the collider with the world, using its default height of 2.
  auto desc = PhysicsSystem::Get().World().Collider(capsule->PhysicsId());
  ASSERT_TRUE(desc.has_value());
  EXPECT_EQ(desc->shape, ColliderShape::Capsule);
  EXPECT_FLOAT_EQ(desc->height, 2.0f);
}

}  // namespace
}  // namespace botyard::test

/*
 * Drives a PhysicsWorld through its public calls and checks the trigger events, poses and
 * velocities that come out. A test builds its own world, gives keys a pose, colliders and
 * sometimes a body, then calls Step and compares the returned events with expected ones built by
 * small helpers. Changes made between steps (moving, disabling, removing) show up as events only
 * at the next Step, so the order of calls and steps is part of what is tested. Tables of cases run
 * one test body over many shapes, poses and ways of ending a contact. The last groups check event
 * order between runs and a large crowd of overlapping colliders.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace botyard {
namespace {

using Kind = TriggerEvent::Kind;

// Fifty of these steps make one second, which the falling and velocity tests use to work out their
// expected positions.
constexpr float kStep = 0.02f;
// The constructor takes w first, so this is no rotation.
const glm::quat kIdentity{1, 0, 0, 0};

// Builds an expected event. Side A has to be the collider with the lower id, which in these tests
// is the one added first; it need not be the trigger, nor the one with the lower key.
TriggerEvent Enter(BodyKey keyA, ColliderId a, BodyKey keyB, ColliderId b) {
  return {Kind::Enter, keyA, a, keyB, b};
}
TriggerEvent Exit(BodyKey keyA, ColliderId a, BodyKey keyB, ColliderId b) { return {Kind::Exit, keyA, a, keyB, b}; }

// Turns events into text for failure messages. An empty list gives "(none)", so a test that
// compares with that word prints the unexpected events when it fails.
std::string Describe(const std::vector<TriggerEvent>& events) {
  std::string s;
  for (const auto& e : events)
    s += std::string(e.kind == Kind::Enter ? "Enter(" : "Exit(") + std::to_string(e.keyA) + ":" +
         std::to_string(e.colliderA) + ", " + std::to_string(e.keyB) + ":" + std::to_string(e.colliderB) + ") ";
  return s.empty() ? "(none)" : s;
}

// A span does not own its elements and has no ==, so the events are copied into a vector that can
// be compared and kept across later steps.
std::vector<TriggerEvent> Collect(std::span<const TriggerEvent> events) { return {events.begin(), events.end()}; }

// How a key is moved: a kinematic body, colliders with no body, or a simulated body (gravity off, so it only
// moves when pushed).
enum class Mover { Kinematic, Static };

// A world with shorthands for the usual setup. The tests still reach into physics directly for
// bodies, forces and anything the shorthands do not cover.
struct World {
  PhysicsWorld physics;

  // Sets the whole pose, not just the position: the rotation goes back to none and, unless a scale
  // is passed, the scale goes back to 1.
  void Place(BodyKey key, const glm::vec3& p, const glm::vec3& scale = glm::vec3(1)) {
    physics.SetPose(key, p, kIdentity, scale);
  }
  // Adds a collider to a key and returns its id. Static only means that no body is set here: a key
  // that was given a body earlier keeps it, which the lift test uses to place a simulated ball.
  ColliderId Add(BodyKey key, Mover mover, const ColliderDesc& desc, const glm::vec3& at) {
    if (mover == Mover::Kinematic) physics.SetBody(key, BodyDesc{.kinematic = true});
    Place(key, at);
    return physics.AddCollider(key, desc);
  }
  std::vector<TriggerEvent> Step() { return Collect(physics.Step(kStep)); }
};

// ---------------------------------------------------------------------------------------------------------
// Overlap starts and ends, for every kind of shape and every way of moving.

struct PassCase {
  // Becomes the end of the test's name, so within a suite it must be unique, not empty, and made
  // of letters and digits.
  const char* name;
  ColliderDesc trigger;  // held still at the origin
  Mover triggerMover;
  ColliderDesc mover;  // carried along x from -5 to 5
  Mover moverMover;
  float enterX;  // first x at which the two overlap
  float exitX;   // first x past the overlap
};

// GoogleTest finds this through the namespace of the case type and prints the name on failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class PhysicsWorldPassThrough : public ::testing::TestWithParam<PassCase> {};

// Carries one collider through another in steps of 0.1 and records the x at which each event came.
// Exactly two events are allowed over the whole pass, so a repeated enter, a flicker at the edge
// or a missed exit all fail.
TEST_P(PhysicsWorldPassThrough, GivesOneEnterWhenOverlapStartsAndOneExitWhenItEnds) {
  const PassCase& c = GetParam();
  World w;
  // Added before the mover, so it has the lower id and is side A in both expected events, even in
  // the case where the mover is the trigger.
  ColliderId zone = w.Add(10, c.triggerMover, c.trigger, {0, 0, 0});
  ColliderId moving = w.Add(20, c.moverMover, c.mover, {-5, 0, 0});
  // Settles the starting pose at x = -5, where the two are still well apart in each case.
  w.Step();

  std::vector<std::pair<float, TriggerEvent>> seen;
  for (int i = 1; i <= 100; ++i) {
    // Worked out from i instead of adding 0.1 each time, so rounding errors do not build up over
    // the 100 steps.
    float x = -5.0f + 0.1f * float(i);
    w.Place(20, {x, 0, 0});
    for (const auto& e : w.Step()) seen.emplace_back(x, e);
  }

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].second, Enter(10, zone, 20, moving));
  // The expected value lies halfway between two steps and the tolerance takes in both. With
  // contact from -1.5, the enter may come at x = -1.5, where the shapes just touch and rounding
  // decides, or at -1.4; both are within 0.051 of -1.45.
  EXPECT_NEAR(seen[0].first, c.enterX, 0.051f);
  EXPECT_EQ(seen[1].second, Exit(10, zone, 20, moving));
  EXPECT_NEAR(seen[1].first, c.exitX, 0.051f);
}

// A 2-wide box and a radius-0.5 sphere touch from |x| = 1.5; a capsule of radius 0.3 from |x| = 1.3.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, PhysicsWorldPassThrough,
    ::testing::Values(
        PassCase{"KinematicSphereThroughKinematicBoxTrigger", ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true),
                 Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 0.5f), Mover::Kinematic, -1.45f, 1.55f},
        PassCase{"KinematicSphereThroughStaticBoxTrigger", ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true),
                 Mover::Static, ColliderDesc::Sphere({0, 0, 0}, 0.5f), Mover::Kinematic, -1.45f, 1.55f},
        PassCase{"StaticSphereThroughStaticBoxTrigger", ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true),
                 Mover::Static, ColliderDesc::Sphere({0, 0, 0}, 0.5f), Mover::Static, -1.45f, 1.55f},
        PassCase{"SphereTriggerCarriedThroughSolidBox", ColliderDesc::Box({0, 0, 0}, {2, 2, 2}),
                 Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 0.5f, true), Mover::Kinematic, -1.45f, 1.55f},
        PassCase{"TriggerThroughTrigger", ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true), Mover::Kinematic,
                 ColliderDesc::Sphere({0, 0, 0}, 0.5f, true), Mover::Kinematic, -1.45f, 1.55f},
        PassCase{"CapsuleRobotThroughSphereHook", ColliderDesc::Sphere({0, 0, 0}, 1.0f, true), Mover::Kinematic,
                 ColliderDesc::Capsule({0, 0, 0}, 0.3f, 2.0f), Mover::Kinematic, -1.25f, 1.35f},
        PassCase{"BoxThroughBoxTrigger", ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true), Mover::Kinematic,
                 ColliderDesc::Box({0, 0, 0}, {1, 1, 1}), Mover::Kinematic, -1.45f, 1.55f},
        PassCase{"OffsetCentreShiftsTheZone", ColliderDesc::Box({2, 0, 0}, {2, 2, 2}, true), Mover::Kinematic,
                 ColliderDesc::Sphere({0, 0, 0}, 0.5f), Mover::Kinematic, 0.55f, 3.55f}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys 1 to 3 are solids that overlap each other, and key 4 overlaps only itself. Neither kind of
// pair may give an event or be counted as a contact.
TEST(PhysicsWorld, OverlappingSolidsAndCollidersOfOneKeyGiveNoTriggerEvents) {
  World w;
  w.Add(1, Mover::Kinematic, ColliderDesc::Box({0, 0, 0}, {2, 2, 2}), {0, 0, 0});
  w.Add(2, Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 1.0f), {0.5f, 0, 0});
  w.Add(3, Mover::Static, ColliderDesc::Box({0, 0, 0}, {2, 2, 2}), {0, 0.5f, 0});
  // A trigger and a solid of one key overlap each other only.
  w.physics.AddCollider(4, ColliderDesc::Sphere({0, 0, 0}, 1.0f, true));
  w.physics.AddCollider(4, ColliderDesc::Box({0, 0, 0}, {1, 1, 1}));
  w.Place(4, {20, 0, 0});
  for (int i = 0; i < 5; ++i) {
    // Moves the sphere from 0.5 down to 0.1, inside the boxes all the time, so the pairs are
    // looked at afresh in each step and not just once at the start.
    w.Place(2, {0.5f - 0.1f * float(i), 0, 0});
    EXPECT_EQ(Describe(w.Step()), "(none)") << "step " << i;
  }
  EXPECT_EQ(w.physics.ContactCount(), 0u);
}

TEST(PhysicsWorld, TouchingCountsAndASmallGapDoesNot) {
  // Each pair is 2 apart, centre to centre, when they just touch.
  const std::vector<std::pair<ColliderDesc, ColliderDesc>> pairs = {
      {ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true), ColliderDesc::Box({0, 0, 0}, {2, 2, 2})},
      {ColliderDesc::Sphere({0, 0, 0}, 1.0f, true), ColliderDesc::Capsule({0, 0, 0}, 1.0f, 3.0f)},
      {ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true), ColliderDesc::Sphere({0, 0, 0}, 1.0f)},
      {ColliderDesc::Capsule({0, 0, 0}, 0.5f, 2.0f, true), ColliderDesc::Box({0, 0, 0}, {3, 3, 3})},
  };
  for (size_t i = 0; i < pairs.size(); ++i) {
    World w;
    w.Add(1, Mover::Static, pairs[i].first, {0, 0, 0});
    // The two distances lie 0.01 on either side of touching, so a shape padded by even a small
    // margin would already meet its partner here and fail the first check.
    w.Add(2, Mover::Kinematic, pairs[i].second, {2.01f, 0, 0});
    EXPECT_EQ(w.Step().size(), 0u) << "pair " << i << " apart";
    w.Place(2, {1.99f, 0, 0});
    EXPECT_EQ(w.Step().size(), 1u) << "pair " << i << " overlapping";
  }
}

// ---------------------------------------------------------------------------------------------------------
// Ending a contact from outside the simulation.

struct EndCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything. They get the
  // collider ids as arguments, and the one that removes a key has to name key 2 itself.
  void (*end)(PhysicsWorld&, ColliderId zone, ColliderId robot);
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PhysicsWorldEndContact : public ::testing::TestWithParam<EndCase> {};

// However a contact is ended between steps, the next Step has to report one exit with the ids the
// contact began with, even if the collider or its whole key is gone by then.
TEST_P(PhysicsWorldEndContact, GivesOneExitAtTheNextStepAndNoEnterAfterwards) {
  World w;
  ColliderId zone = w.Add(1, Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 1.0f, true), {0, 0, 0});
  ColliderId robot = w.Add(2, Mover::Kinematic, ColliderDesc::Capsule({0, 0, 0}, 0.3f, 1.6f), {0.5f, 0, 0});
  ASSERT_EQ(w.Step(), (std::vector{Enter(1, zone, 2, robot)}));

  GetParam().end(w.physics, zone, robot);
  EXPECT_EQ(w.Step(), (std::vector{Exit(1, zone, 2, robot)}));
  EXPECT_EQ(w.physics.ContactCount(), 0u);
  for (int i = 0; i < 3; ++i) {
    // Moving to 0.4, 0.3 and 0.2 keeps key 2 well within the zone's radius of 1. If the collider
    // were still taken for a live partner of the trigger, a new enter would show up here.
    w.Place(2, {0.4f - 0.1f * float(i), 0, 0});  // still where the zone is
    EXPECT_EQ(Describe(w.Step()), "(none)");
  }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, PhysicsWorldEndContact,
    ::testing::Values(
        EndCase{"DisablingTheSolid",
                [](PhysicsWorld& p, ColliderId, ColliderId r) { p.SetColliderEnabled(r, false); }},
        EndCase{"DisablingTheTrigger",
                [](PhysicsWorld& p, ColliderId z, ColliderId) { p.SetColliderEnabled(z, false); }},
        EndCase{"DisablingThroughSetCollider",
                [](PhysicsWorld& p, ColliderId, ColliderId r) {
                  // Works on a copy, so only the enabled flag differs when the description is
                  // handed back.
                  ColliderDesc d = *p.Collider(r);
                  d.enabled = false;
                  p.SetCollider(r, d);
                }},
        EndCase{"TurningTheTriggerSolid",
                [](PhysicsWorld& p, ColliderId z, ColliderId) { p.SetColliderTrigger(z, false); }},
        EndCase{"RemovingTheCollider", [](PhysicsWorld& p, ColliderId, ColliderId r) { p.RemoveCollider(r); }},
        EndCase{"RemovingTheKey", [](PhysicsWorld& p, ColliderId, ColliderId) { p.RemoveKey(2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing moves in this test, so each event comes from the enabled flag alone. Each event step is
// followed by an empty one, which shows that the change is reported once.
TEST(PhysicsWorld, ReEnablingWhileStillOverlappingEntersAgainAtTheNextStep) {
  World w;
  ColliderId zone = w.Add(1, Mover::Static, ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true), {0, 0, 0});
  ColliderId robot = w.Add(2, Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 0.5f), {0, 0, 0});
  ASSERT_EQ(w.Step().size(), 1u);

  w.physics.SetColliderEnabled(robot, false);
  EXPECT_EQ(w.Step(), (std::vector{Exit(1, zone, 2, robot)}));
  EXPECT_EQ(w.Step().size(), 0u);
  w.physics.SetColliderEnabled(robot, true);
  EXPECT_EQ(w.Step(), (std::vector{Enter(1, zone, 2, robot)}));
  EXPECT_EQ(w.Step().size(), 0u);

  // Off and on again between two steps still ends the old contact before the new one starts.
  w.physics.SetColliderEnabled(robot, false);
  w.physics.SetColliderEnabled(robot, true);
  // The overlap and the flag are the same as at the last step, so comparing only those two moments
  // would find no change. Switching off has to end the contact by itself, and the exit has to come
  // before the enter.
  EXPECT_EQ(w.Step(), (std::vector{Exit(1, zone, 2, robot), Enter(1, zone, 2, robot)}));
}

// Contacts belong to pairs of colliders, not pairs of keys: two spheres and a box on key 2 enter
// and leave the zone independently of each other.
TEST(PhysicsWorld, ACompoundKeyReportsEachOfItsColliders) {
  World w;
  ColliderId zone = w.Add(1, Mover::Static, ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true), {0, 0, 0});
  w.physics.SetBody(2, BodyDesc{.kinematic = true});
  w.Place(2, {0, 0, 0});
  ColliderId inside = w.physics.AddCollider(2, ColliderDesc::Sphere({0.5f, 0, 0}, 0.25f));
  ColliderId outside = w.physics.AddCollider(2, ColliderDesc::Sphere({5, 0, 0}, 0.25f));
  ColliderId alsoInside = w.physics.AddCollider(2, ColliderDesc::Box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(w.Step(), (std::vector{Enter(1, zone, 2, inside), Enter(1, zone, 2, alsoInside)}));

  w.physics.RemoveCollider(inside);
  w.Place(2, {-4.5f, 0, 0});  // the far sphere now sits in the zone, the box has left it
  // One exit comes from the removal and one from the move, yet they are sorted together by
  // collider id. The enter comes last although its id lies between those of the two exits, because
  // exits go first.
  EXPECT_EQ(w.Step(), (std::vector{Exit(1, zone, 2, inside), Exit(1, zone, 2, alsoInside),
                                   Enter(1, zone, 2, outside)}));
}

// ---------------------------------------------------------------------------------------------------------
// Scale and rotation change what a collider covers.

struct PoseCase {
  const char* name;
  glm::quat rotation;
  glm::vec3 scale;
  glm::vec3 probe;  // a small sphere's position
  // Whether the probe should touch one of the two shapes on key 1.
  bool overlaps;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class PhysicsWorldPose : public ::testing::TestWithParam<PoseCase> {};

// Places a tiny sphere just inside or just outside the expected end of a shape, so an error in the
// order or amount of scaling and rotating changes the answer.
TEST_P(PhysicsWorldPose, ShapesFollowTheRotationAndScaleOfTheirKey) {
  const PoseCase& c = GetParam();
  World w;
  // A bar 4 long in x, 0.5 in y and z, whose centre sits 1 along x.
  w.physics.AddCollider(1, ColliderDesc::Box({1, 0, 0}, {4, 0.5f, 0.5f}, true));
  // Sits 10 along z, far from the bar, so a probe meets at most one of the two shapes and the
  // event count is 0 or 1. Its height of 2 includes the caps: it ends at y = 1, or at y = 2 when y
  // is scaled by 2.
  w.physics.AddCollider(1, ColliderDesc::Capsule({0, 0, 10}, 0.25f, 2.0f, true));
  // The scale applies to the centre offset as well as the size. At rest the bar covers x from -1
  // to 3; with x doubled its centre moves to 2 and its half length becomes 4, so it covers -2 to
  // 6, and probes at 5.9 and 6.2 fall on either side of the end.
  w.physics.SetPose(1, {0, 0, 0}, c.rotation, c.scale);
  w.Add(2, Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 0.05f), c.probe);
  EXPECT_EQ(w.Step().size(), c.overlaps ? 1u : 0u);
}

const glm::quat kQuarterTurnZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));

INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, PhysicsWorldPose,
    ::testing::Values(PoseCase{"BarEndAtRest", kIdentity, {1, 1, 1}, {2.9f, 0, 0}, true},
                      PoseCase{"PastTheBarEnd", kIdentity, {1, 1, 1}, {3.2f, 0, 0}, false},
                      PoseCase{"RotatedBarPointsUp", kQuarterTurnZ, {1, 1, 1}, {0, 2.9f, 0}, true},
                      PoseCase{"RotatedBarLeavesTheSide", kQuarterTurnZ, {1, 1, 1}, {2.9f, 0, 0}, false},
                      PoseCase{"DoubledScaleStretchesAndMovesTheCentre", kIdentity, {2, 1, 1}, {5.9f, 0, 0}, true},
                      PoseCase{"DoubledScaleNotPastItsEnd", kIdentity, {2, 1, 1}, {6.2f, 0, 0}, false},
                      PoseCase{"CapsuleHeightIncludesItsCaps", kIdentity, {1, 1, 1}, {0, 0.9f, 10}, true},
                      PoseCase{"PastTheCapsuleCap", kIdentity, {1, 1, 1}, {0, 1.1f, 10}, false},
                      PoseCase{"CapsuleStretchedAlongY", kIdentity, {1, 2, 1}, {0, 1.9f, 10}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, RescalingAKeyMidContactKeepsTheContactWithoutNewEvents) {
  World w;
  w.Add(1, Mover::Static, ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true), {0, 0, 0});
  w.Add(2, Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 0.5f), {1.2f, 0, 0});
  ASSERT_EQ(w.Step().size(), 1u);
  // The sphere covers x from 0.7 to 1.7 and the box edge moves from 1 to 1.5. They overlap before
  // and after, so resizing the shape must not end the contact and start it again.
  w.Place(1, {0, 0, 0}, {1.5f, 1.5f, 1.5f});
  EXPECT_EQ(w.Step().size(), 0u);
  w.Place(1, {0, 0, 0}, {0.5f, 0.5f, 0.5f});  // now 1 wide: the sphere at 1.2 no longer reaches it
  EXPECT_EQ(w.Step().size(), 1u);
}

// ---------------------------------------------------------------------------------------------------------
// Simulated bodies.

struct FallCase {
  const char* name;
  BodyDesc body;
  float yAfterOneSecond;
  // How far the result may be off: wide for falling bodies, where the step size matters, and
  // nearly nothing for those that must stay put.
  float tolerance;
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class PhysicsWorldFall : public ::testing::TestWithParam<FallCase> {};

TEST_P(PhysicsWorldFall, BodiesFallOnlyWhenSimulatedWithGravity) {
  const FallCase& c = GetParam();
  World w;
  w.physics.SetBody(1, c.body);
  w.physics.AddCollider(1, ColliderDesc::Sphere({0, 0, 0}, 0.5f));
  w.Place(1, {3, 0, -2});
  // Fifty steps are one second. Speed is raised before position in each step, so the drop is 9.81
  // * 0.02² * (1 + 2 + ... + 50) = 9.81 * 0.0004 * 1275, about 5.003.
  for (int i = 0; i < 50; ++i) w.physics.Step(kStep);
  auto pose = w.physics.GetPose(1);
  // GetPose can come back empty, so this has to stop the test before the pose is read.
  ASSERT_TRUE(pose);
  EXPECT_NEAR(pose->position.y, c.yAfterOneSecond, c.tolerance);
  EXPECT_NEAR(pose->position.x, 3.0f, 1e-4f);
  EXPECT_NEAR(pose->position.z, -2.0f, 1e-4f);
}

// Free fall: g t² / 2 = 4.905 after 1 s; stepping by 0.02 s lands a little lower (5.003).
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, PhysicsWorldFall,
    ::testing::Values(FallCase{"Simulated", BodyDesc{}, -4.905f, 0.15f},
                      FallCase{"HeavySimulatedFallsAlike", BodyDesc{.mass = 50.0f}, -4.905f, 0.15f},
                      FallCase{"WithoutGravity", BodyDesc{.useGravity = false}, 0.0f, 1e-5f},
                      FallCase{"Kinematic", BodyDesc{.kinematic = true}, 0.0f, 1e-5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, AKeyWithoutABodyIsNeverSimulated) {
  World w;
  w.physics.AddCollider(1, ColliderDesc::Sphere({0, 0, 0}, 0.5f));
  w.Place(1, {0, 2, 0});
  for (int i = 0; i < 10; ++i) w.physics.Step(kStep);
  EXPECT_FALSE(w.physics.IsSimulated(1));
  // Compared exactly: with no simulation writing to the key, the pose must come back just as it
  // was set.
  EXPECT_EQ(w.physics.GetPose(1)->position, glm::vec3(0, 2, 0));
}

TEST(PhysicsWorld, ABodyMadeNonKinematicDropsFromWhereItWasAndLandsOnASolid) {
  World w;
  w.Add(1, Mover::Static, ColliderDesc::Box({0, 0, 0}, {10, 1, 10}), {0, -0.5f, 0});  // floor top at y = 0
  w.Add(2, Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 0.5f), {0, 0, 0});
  w.Place(2, {1, 3, 0});
  w.Step();
  EXPECT_FALSE(w.physics.IsSimulated(2));

  // From here the simulation moves the key. It has to start from the pose last placed, (1, 3, 0),
  // and at rest, so moves made by hand while kinematic must not turn into speed.
  w.physics.SetKinematic(2, false);
  EXPECT_TRUE(w.physics.IsSimulated(2));
  EXPECT_EQ(w.physics.LinearVelocity(2), glm::vec3(0));
  // Three seconds. The fall of 2.5 units takes about 0.7 of them and the rest lets the ball
  // settle, with its centre one radius, 0.5, above the floor.
  for (int i = 0; i < 150; ++i) w.physics.Step(kStep);
  auto pose = w.physics.GetPose(2);
  EXPECT_NEAR(pose->position.y, 0.5f, 0.05f);
  EXPECT_NEAR(pose->position.x, 1.0f, 0.05f);

  w.physics.SetKinematic(2, true);  // held again: stays where it landed
  w.physics.Step(kStep);
  EXPECT_NEAR(w.physics.GetPose(2)->position.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, AKinematicMovedWhileNothingWasSimulatedDoesNotFlingTheFirstBodyOnIt) {
  World w;
  // A lift rises 100 units, then a ball is dropped onto it.
  w.Add(1, Mover::Kinematic, ColliderDesc::Box({0, 0, 0}, {4, 1, 4}), {0, -100.5f, 0});
  for (int i = 1; i <= 10; ++i) {
    // Ten units in one step of 0.02 s is a speed of 500. If that movement were still pending when
    // the ball arrives, it would be thrown upwards.
    w.Place(1, {0, -100.5f + 10.0f * float(i), 0});
    w.Step();
  }
  // The body is set first because the next line adds the collider as Static, which leaves this
  // body in place, so the ball is simulated.
  w.physics.SetBody(2, BodyDesc{});
  w.Add(2, Mover::Static, ColliderDesc::Sphere({0, 0, 0}, 0.5f), {0, 0.5f, 0});
  for (int i = 0; i < 10; ++i) w.Step();
  // Ten steps of free fall would take the ball about 0.2 down, so the tolerance of 0.05 catches a
  // ball that falls through as well as one that is flung.
  EXPECT_NEAR(w.physics.GetPose(2)->position.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, VelocityImpulseAndForceMoveABodyAsTheyShould) {
  World w;
  w.physics.SetBody(1, BodyDesc{.mass = 2.0f, .useGravity = false});
  w.physics.AddCollider(1, ColliderDesc::Box({0, 0, 0}, {1, 1, 1}));
  w.Place(1, {0, 0, 0});

  w.physics.SetLinearVelocity(1, {1, 0, 0});
  for (int i = 0; i < 50; ++i) w.physics.Step(kStep);
  // One unit per second for one second. The narrow tolerance leaves no room for damping in a
  // default body.
  EXPECT_NEAR(w.physics.GetPose(1)->position.x, 1.0f, 1e-3f);

  w.physics.AddImpulse(1, {0, 4, 0});  // 4 / 2 kg
  // Read before any step: an impulse has to change the velocity at once.
  EXPECT_NEAR(w.physics.LinearVelocity(1).y, 2.0f, 1e-5f);

  w.physics.SetLinearVelocity(1, {0, 0, 0});
  w.physics.AddForce(1, {0, 0, 100});  // 50 m/s² for one step, then gone
  w.physics.Step(kStep);
  // The second step shows that the force was cleared. The first adds 100 / 2 * 0.02 = 1 to the
  // speed; a force that stayed would make it 2.
  w.physics.Step(kStep);
  EXPECT_NEAR(w.physics.LinearVelocity(1).z, 1.0f, 1e-4f);
}

// A key put together as a robot's components come on (pose, collider, body, pose again) has its body built
// once, when something needs it: every call made in between must still find the body as it would be.
TEST(PhysicsWorld, ABodyPutTogetherAnswersEveryCallAsIfBuiltAtOnce) {
  struct Case {
    const char* what;
    std::function<void(PhysicsWorld&)> call;
    glm::vec3 after;  // where the body is 50 steps on
  };
  // The impulse of 2 on a mass of 2 gives a speed of 1 along z, so the body is 1 further on after
  // 50 steps. The call on another key must leave key 1 where it was placed.
  const Case cases[] = {
      {"a velocity", [](PhysicsWorld& p) { p.SetLinearVelocity(1, {1, 0, 0}); }, {1, 2, 0}},
      {"an impulse", [](PhysicsWorld& p) { p.AddImpulse(1, {0, 0, 2}); }, {0, 2, 1}},
      {"a new pose", [](PhysicsWorld& p) { p.SetPose(1, {3, 2, 0}, kIdentity, glm::vec3(1)); }, {3, 2, 0}},
      {"another key's collider", [](PhysicsWorld& p) { p.AddCollider(2, ColliderDesc::Box({0, 0, 0}, {1, 1, 1})); },
       {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so the call under test is the first one made after the body is
    // put together.
    World w;
    w.Place(1, {0, 2, 0});
    w.physics.AddCollider(1, ColliderDesc::Sphere({0, 0, 0}, 0.5f));
    w.physics.SetBody(1, BodyDesc{.mass = 2.0f, .useGravity = false});
    w.Place(1, {0, 2, 0});
    c.call(w.physics);
    EXPECT_TRUE(w.physics.IsSimulated(1));
    for (int i = 0; i < 50; ++i) w.physics.Step(kStep);
    const glm::vec3 at = w.physics.GetPose(1)->position;
    EXPECT_LT(glm::distance(at, c.after), 1e-3f) << at.x << " " << at.y << " " << at.z;
  }
}

// A kinematic key kept out of the simulation: a ball dropped on it falls through, though its trigger
// contacts go on; let back in, it holds the ball.
TEST(PhysicsWorld, AKinematicKeyOutOfTheSimulationLetsBodiesThroughAndKeepsItsTriggers) {
  for (bool meets : {true, false}) {
    SCOPED_TRACE(meets);
    World w;
    // meetsSimulated is the only difference between the two runs.
    w.physics.SetBody(1, BodyDesc{.kinematic = true, .meetsSimulated = meets});
    w.Place(1, {0, -0.5f, 0});
    w.physics.AddCollider(1, ColliderDesc::Box({0, 0, 0}, {10, 1, 10}));  // top at y = 0
    const ColliderId zone = w.Add(3, Mover::Static, ColliderDesc::Sphere({0, 0, 0}, 1.0f, true), {4, 0, 4});
    w.physics.SetBody(2, BodyDesc{});
    w.Place(2, {0, 2, 0});
    w.physics.AddCollider(2, ColliderDesc::Sphere({0, 0, 0}, 0.5f));
    std::vector<TriggerEvent> seen;
    for (int i = 0; i < 60; ++i)
      for (const auto& e : w.Step()) seen.push_back(e);
    // After 1.2 s a ball that was stopped rests at y = 0.5, while one that fell through is several
    // units below the floor.
    EXPECT_EQ(w.physics.GetPose(2)->position.y > 0.4f, meets);
    // The second argument is the floor's collider id: it is the first collider added to a new
    // world, and the test relies on that being 1. A single enter with no exit shows the contact
    // lasting through all 60 steps in both runs.
    EXPECT_EQ(seen, (std::vector{Enter(1, 1, 3, zone)}));
  }
}

// The counter the physics service reads before asking every key whether it is simulated.
TEST(PhysicsWorld, SimulationChangesMoveWithEveryKeyThatStartsOrStopsBeingSimulated) {
  World w;
  w.Add(1, Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 0.5f), {0, 0, 0});
  w.Add(2, Mover::Kinematic, ColliderDesc::Sphere({0, 0, 0}, 0.5f), {3, 0, 0});
  struct Case {
    const char* what;
    std::function<void(PhysicsWorld&)> call;
    bool changes;
  };
  // The rows share one world and run in order, each starting from the state the last one left.
  // "held again" needs "dropped" before it, and "removed" counts as a change only because the row
  // before made key 2 simulated.
  const Case cases[] = {
      {"a move", [](PhysicsWorld& p) { p.SetPose(1, {0, 1, 0}, kIdentity, glm::vec3(1)); }, false},
      {"a step", [](PhysicsWorld& p) { p.Step(kStep); }, false},
      {"dropped", [](PhysicsWorld& p) { p.SetKinematic(1, false); }, true},
      {"a step while it falls", [](PhysicsWorld& p) { p.Step(kStep); }, false},
      {"a new mass", [](PhysicsWorld& p) { p.SetMass(1, 3.0f); }, false},
      {"held again", [](PhysicsWorld& p) { p.SetKinematic(1, true); }, true},
      {"dropped and removed", [](PhysicsWorld& p) { p.SetKinematic(2, false); }, true},
      {"removed", [](PhysicsWorld& p) { p.RemoveKey(2); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = w.physics.SimulationChanges();
    c.call(w.physics);
    // Only asks whether the counter moved, not by how much, so one change may raise it by more
    // than one.
    EXPECT_EQ(w.physics.SimulationChanges() != before, c.changes);
  }
}

// The zone covers y from -3.5 to -2.5, so the drop of radius 0.25 should enter near y = -2.25 and
// leave near -3.75. That takes under 0.9 s of the 1.5 s run. Nothing places the key after the
// start, so both events depend on the body carrying its collider.
TEST(PhysicsWorld, AFallingTriggerIsCarriedByItsBody) {
  World w;
  ColliderId zone = w.Add(1, Mover::Static, ColliderDesc::Box({0, 0, 0}, {4, 1, 4}, true), {0, -3, 0});
  w.physics.SetBody(2, BodyDesc{});
  ColliderId drop = w.physics.AddCollider(2, ColliderDesc::Sphere({0, 0, 0}, 0.25f, true));
  w.Place(2, {0, 0, 0});

  std::vector<TriggerEvent> seen;
  for (int i = 0; i < 75; ++i)
    for (const auto& e : w.Step()) seen.push_back(e);
  EXPECT_EQ(seen, (std::vector{Enter(1, zone, 2, drop), Exit(1, zone, 2, drop)}));
}

TEST(PhysicsWorld, RemovingAKeyForgetsItsBodyAndPose) {
  World w;
  w.physics.SetBody(1, BodyDesc{});
  w.physics.AddCollider(1, ColliderDesc::Sphere({0, 0, 0}, 0.5f));
  // Lets the body take part in a step first, so the removal has a body in use to take out.
  w.physics.Step(kStep);
  w.physics.RemoveKey(1);
  EXPECT_FALSE(w.physics.HasKey(1));
  EXPECT_FALSE(w.physics.GetPose(1));
  EXPECT_FALSE(w.physics.IsSimulated(1));
  w.physics.Step(kStep);  // nothing of it is left to step
}

// ---------------------------------------------------------------------------------------------------------
// Order.

// Six robots pass through two triggers; several contacts start and end in the same steps.
std::vector<std::vector<TriggerEvent>> RunYard(PhysicsWorld& p, const std::vector<BodyKey>& robots) {
  // These two go in before the robots and get the lowest ids, so they are side A in each event.
  // The world passed in must have no colliders yet, because the box is later switched off by its
  // number.
  p.AddCollider(1000, ColliderDesc::Sphere({0, 0, 0}, 1.0f, true));
  p.AddCollider(2000, ColliderDesc::Box({0, 0, 0}, {1, 4, 1}, true));
  p.SetPose(1000, {0, 0, 0}, kIdentity, glm::vec3(1));
  p.SetPose(2000, {3, 0, 0}, kIdentity, glm::vec3(1));
  for (BodyKey r : robots) {
    p.SetBody(r, BodyDesc{.kinematic = true});
    p.AddCollider(r, ColliderDesc::Capsule({0, 0, 0}, 0.3f, 1.2f));
  }
  std::vector<std::vector<TriggerEvent>> steps;
  for (int i = 0; i < 80; ++i) {
    // The robots stand in three rows at y = -1, 0 and 1 and share the same x, so those in the same
    // row reach and leave a trigger together.
    for (size_t j = 0; j < robots.size(); ++j)
      p.SetPose(robots[j], {-4.0f + 0.1f * float(i), float(j % 3) - 1.0f, 0}, kIdentity, glm::vec3(1));
    // The 2 is the box's collider id, as the second one added. At i = 70 the robots are at x = 3,
    // the middle of the box, so switching it off makes them all exit in the same step.
    if (i == 70) p.SetColliderEnabled(2, false);  // every robot is inside the box by now
    steps.push_back(Collect(p.Step(kStep)));
  }
  return steps;
}

TEST(PhysicsWorld, EventsComeInTheSameOrderEveryRunExitsFirstThenByColliderIds) {
  // The keys are not in ascending order and some need more than 32 bits. Collider ids follow the
  // order of adding, so sorting by key would give a different order from the one expected.
  const std::vector<BodyKey> robots = {0xdeadbeef00000007ull, 3, 0x100000001ull, 42, 9, 0xffffffffffffffffull};
  PhysicsWorld first;
  auto a = RunYard(first, robots);
  // Another world built after unrelated allocations, so that Bullet's objects land at other addresses.
  std::vector<std::unique_ptr<char[]>> noise;
  // The blocks stay allocated until the test ends, so the second world cannot be given their
  // memory.
  for (int i = 0; i < 64; ++i) noise.push_back(std::make_unique<char[]>(size_t(97 * (i + 1))));
  auto second = std::make_unique<PhysicsWorld>();
  auto b = RunYard(*second, robots);
  EXPECT_EQ(a, b);

  size_t total = 0;
  for (const auto& step : a) {
    total += step.size();
    // false sorts before true, so exits rank ahead of enters, and collider ids decide among events
    // of one kind.
    auto rank = [](const TriggerEvent& e) { return std::tuple(e.kind == Kind::Enter, e.colliderA, e.colliderB); };
    EXPECT_TRUE(std::is_sorted(step.begin(), step.end(),
                               [&](const auto& x, const auto& y) { return rank(x) < rank(y); }))
        << Describe(step);
    for (const auto& e : step) EXPECT_LT(e.colliderA, e.colliderB);
  }
  // Every robot enters and leaves the sphere, then enters the box and leaves it when it is switched off.
  EXPECT_EQ(total, 4u * robots.size());
}

}  // namespace
}  // namespace botyard

namespace botyard {
namespace {

// A crowd of solid robots piled on one spot and a trigger passing through: the broadphase only ever looks for
// pairs with a trigger, so every robot must still be met, and let go, exactly once.
TEST(TriggerBroadphaseTest, ACrowdPiledOnOneSpotIsMetAndLeftByATriggerOneByOne) {
  PhysicsWorld world;
  const glm::quat identity{1, 0, 0, 0};
  constexpr int kCrowd = 200;
  std::vector<ColliderId> robots;
  for (int i = 0; i < kCrowd; ++i) {
    const BodyKey key = 100 + BodyKey(i);
    world.SetBody(key, BodyDesc{.kinematic = true});
    robots.push_back(world.AddCollider(key, ColliderDesc::Capsule({0, 0.5f, 0}, 0.3f, 1.0f)));
    // Spreads the crowd over just 0.199 along x, much less than a capsule's radius of 0.3, so each
    // robot overlaps all the others.
    world.SetPose(key, {0.001f * float(i), 0, 0}, identity, glm::vec3(1));
  }
  world.SetBody(1, BodyDesc{.kinematic = true});
  // Added after the robots, so its id is the highest and it is side B in these events although it
  // is the trigger and its key is the lowest.
  const ColliderId hook = world.AddCollider(1, ColliderDesc::Sphere({0, 0, 0}, 0.5f, true));
  world.SetPose(1, {0, 0, 10}, identity, glm::vec3(1));
  EXPECT_TRUE(world.Step(kStep).empty()) << "robots never meet robots";

  world.SetPose(1, {0, 0.5f, 0}, identity, glm::vec3(1));
  std::vector<TriggerEvent> entered = Collect(world.Step(kStep));
  ASSERT_EQ(entered.size(), size_t(kCrowd));
  // Events sorted by collider id come in the order the robots were added, so the index alone finds
  // the right one.
  for (int i = 0; i < kCrowd; ++i) EXPECT_EQ(entered[size_t(i)], Enter(100 + BodyKey(i), robots[size_t(i)], 1, hook));
  EXPECT_TRUE(world.Step(kStep).empty()) << "a contact is reported once";
  EXPECT_EQ(world.ContactCount(), size_t(kCrowd));

  // One robot walks off; then the hook leaves the rest.
  world.SetPose(100, {0, 0, -20}, identity, glm::vec3(1));
  // Only the robot that moved may give an event; the other 199 contacts go on silently.
  EXPECT_EQ(Collect(world.Step(kStep)), std::vector<TriggerEvent>{Exit(100, robots[0], 1, hook)});
  world.SetPose(1, {0, 0, 10}, identity, glm::vec3(1));
  EXPECT_EQ(world.Step(kStep).size(), size_t(kCrowd - 1));
  EXPECT_EQ(world.ContactCount(), 0u);
}

// Two triggers meet once however they were added; a static trigger and a static solid still meet; a robot
// added inside a trigger is met at the next step, and one removed there leaves with an exit.
TEST(TriggerBroadphaseTest, PairsOfEveryKindAreFoundOnceAndEndWithTheirColliders) {
  PhysicsWorld world;
  const glm::quat identity{1, 0, 0, 0};
  const ColliderId shieldA = world.AddCollider(2, ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true));
  const ColliderId shieldB = world.AddCollider(3, ColliderDesc::Box({0, 0, 0}, {2, 2, 2}, true));
  const ColliderId wall = world.AddCollider(4, ColliderDesc::Box({0, 0, 0}, {1, 1, 1}));
  world.SetPose(3, {1, 0, 0}, identity, glm::vec3(1));
  // The wall now covers x from -1 to 0 and shieldB covers 0 to 2, so they share only a face, and
  // that is expected to count as a contact.
  world.SetPose(4, {-0.5f, 0, 0}, identity, glm::vec3(1));
  EXPECT_EQ(Collect(world.Step(kStep)), (std::vector<TriggerEvent>{Enter(2, shieldA, 3, shieldB), Enter(2, shieldA, 4, wall),
                                                                   Enter(3, shieldB, 4, wall)}));
  world.SetBody(5, BodyDesc{.kinematic = true});
  const ColliderId robot = world.AddCollider(5, ColliderDesc::Sphere({0, 0, 0}, 0.2f));
  // Within both shields but 0.5 from the wall's face, more than its radius of 0.2. The step should
  // report its two new contacts and not repeat the three older ones.
  world.SetPose(5, {0.5f, 0.5f, 0}, identity, glm::vec3(1));
  EXPECT_EQ(Collect(world.Step(kStep)),
            (std::vector<TriggerEvent>{Enter(2, shieldA, 5, robot), Enter(3, shieldB, 5, robot)}));
  world.RemoveKey(5);
  EXPECT_EQ(Collect(world.Step(kStep)),
            (std::vector<TriggerEvent>{Exit(2, shieldA, 5, robot), Exit(3, shieldB, 5, robot)}));
  EXPECT_TRUE(world.Step(kStep).empty());
  // The three contacts from the first step are still held; adding and removing key 5 left them
  // alone.
  EXPECT_EQ(world.ContactCount(), 3u);
}

}  // namespace
}  // namespace botyard

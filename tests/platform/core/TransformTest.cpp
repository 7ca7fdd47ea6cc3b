// Poses through the parent chain, and Euler angles in the engine's z-x-y order.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/Engine.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

// A quaternion and its negative are the same turn, so the absolute dot product gives both a gap of
// 0. Both inputs must be unit length. The gap is 1 - cos(half the angle between them): turns 90
// degrees apart give about 0.293, and a bound of 1e-6 allows roughly 0.16 degrees.
float RotationGap(const glm::quat& a, const glm::quat& b) { return 1.0f - std::abs(glm::dot(a, b)); }

TEST(TransformTest, ToEulerInvertsFromEulerAtManyAngles) {
  // The values crowd around a pitch of 90 and -90, where yaw and roll turn about the same axis and
  // many triples describe one rotation. That is why the loop compares rotations and not the angles
  // themselves.
  const float steps[] = {-180, -135, -90, -89.9f, -89.5f, -60, -30, -1, 0, 0.5f, 1, 30, 45, 60, 89, 89.5f, 89.99f,
                         90, 120, 179.5f, 180, 270, 359};
  for (float x : steps)
    for (float y : steps)
      for (float z : {0.0f, 15.0f, 90.0f, -100.0f, 179.0f}) {
        glm::quat q = Transform::FromEuler({x, y, z});
        glm::vec3 e = Transform::ToEuler(q);
        EXPECT_LT(RotationGap(Transform::FromEuler(e), q), 1e-6f) << x << " " << y << " " << z;
        for (int i = 0; i < 3; ++i) {
          // Each angle is reported in [0, 360), so a full turn must read as 0 and a small negative
          // angle as just under 360.
          EXPECT_GE(e[i], 0.0f);
          EXPECT_LT(e[i], 360.0f);
        }
      }
}

TEST(TransformTest, EulerAnglesComeBackAsAuthoredWithinTheUsualRanges) {
  struct Case {
    glm::vec3 in, out;
  };
  // With pitch inside -90 to 90 the triple is the one that was put in, modulo 360: -30 reads 330.
  // {45, 200, 300} is the same rotation as {135, 20, 120}, and the answer has to be the one with
  // the smaller pitch.
  const Case cases[] = {{{0, 90, 0}, {0, 90, 0}},    {{30, 0, 0}, {30, 0, 0}},       {{0, 0, 45}, {0, 0, 45}},
                        {{-30, 0, 0}, {330, 0, 0}},  {{10, 20, 30}, {10, 20, 30}},   {{0, -90, 0}, {0, 270, 0}},
                        {{45, 200, 300}, {45, 200, 300}}};
  for (const Case& c : cases) {
    glm::vec3 e = Transform::ToEuler(Transform::FromEuler(c.in));
    EXPECT_LT(glm::distance(e, c.out), 1e-3f) << c.in.x << " " << c.in.y << " " << c.in.z;
  }
}

TEST(TransformTest, EulerOrderIsZThenXThenY) {
  // A yaw of 90 turns +z to +x; a pitch of 90 turns +z to -y; roll leaves forward alone.
  glm::vec3 f = Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1);
  EXPECT_LT(glm::distance(f, glm::vec3(1, 0, 0)), 1e-6f);
  f = Transform::FromEuler({90, 0, 0}) * glm::vec3(0, 0, 1);
  EXPECT_LT(glm::distance(f, glm::vec3(0, -1, 0)), 1e-6f);
  glm::quat q = Transform::FromEuler({10, 20, 30});
  // In a quaternion product the rightmost factor acts first, so this rolls about z, then pitches
  // about x, then yaws about y. Swapping factors would still agree for single-axis cases like
  // those above, hence three non-zero angles.
  glm::quat manual = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                     glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)) *
                     glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  EXPECT_LT(RotationGap(q, manual), 1e-7f);
}

TEST(TransformTest, RandomRotationsRoundTrip) {
  Random::Seed(11);
  for (int i = 0; i < 2000; ++i) {
    // The first component is w, which can come out negative here; RotationGap accepts either sign
    // after the round trip.
    glm::quat q = glm::normalize(glm::quat(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                                           Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)));
    EXPECT_LT(RotationGap(Transform::FromEuler(Transform::ToEuler(q)), q), 1e-6f) << i;
  }
}

TEST(TransformTest, LookRotationPointsForwardAlongTheDirection) {
  // Straight up and straight down are parallel to the world's up axis, so up cannot settle the
  // roll there. Two of the directions are not unit length, so the result is compared with the
  // normalised one.
  for (glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(1, 1, 1), glm::vec3(0, 1, 0),
                        glm::vec3(0, -3, 0)}) {
    glm::quat q = Transform::LookRotation(dir);
    EXPECT_LT(glm::distance(q * glm::vec3(0, 0, 1), glm::normalize(dir)), 1e-5f);
  }
  glm::quat level = Transform::LookRotation({1, 0, 0});
  EXPECT_LT(glm::distance(level * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1e-5f) << "keeps up up";
  // A zero direction has nothing to face and answers the identity exactly; glm's constructor takes
  // w first.
  EXPECT_EQ(Transform::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

using TransformSceneTest = EngineTest;

TEST_F(TransformSceneTest, WorldPoseGoesThroughTheParentChain) {
  SceneObject* parent = Engine::CreateObject("parent");
  parent->transform.localPosition = {10, 0, 0};
  parent->transform.SetLocalEulerAngles({0, 90, 0});
  parent->transform.localScale = glm::vec3(2.0f);
  SceneObject* child = Engine::CreateObject("child", parent);
  child->transform.localPosition = {0, 0, 1};
  // The local (0, 0, 1) is scaled by 2, turned by the yaw of 90 to (2, 0, 0), then moved by 10 to
  // x = 12.
  EXPECT_LT(glm::distance(child->transform.Position(), glm::vec3(12, 0, 0)), 1e-5f);
  // Going the other way, the world offset from the parent is (0, 4, 0); the yaw leaves it alone
  // and the scale of 2 halves it.
  child->transform.SetPosition({10, 4, 0});
  EXPECT_LT(glm::distance(child->transform.localPosition, glm::vec3(0, 2, 0)), 1e-5f);
  child->transform.SetEulerAngles({0, 0, 0});
  EXPECT_LT(RotationGap(child->transform.Rotation(), glm::quat(1, 0, 0, 0)), 1e-6f);
  // To stand unrotated in the world the child must undo its parent's yaw of 90, and -90 is
  // reported as 270.
  EXPECT_LT(glm::distance(child->transform.LocalEulerAngles(), glm::vec3(0, 270, 0)), 1e-3f);
  EXPECT_LT(glm::distance(child->transform.InverseTransformPoint(child->transform.TransformPoint({1, 2, 3})),
                          glm::vec3(1, 2, 3)),
            1e-4f);
  EXPECT_EQ(child->transform.LossyScale(), glm::vec3(2.0f));
}

// World poses are kept between reads; any change up the chain — a move, a turn, a new parent, a parent
// destroyed and another made in its place — must show in the next read.
TEST_F(TransformSceneTest, AKeptWorldPoseFollowsEveryChangeUpTheChain) {
  SceneObject* grand = Engine::CreateObject("grand");
  SceneObject* parent = Engine::CreateObject("parent", grand);
  SceneObject* child = Engine::CreateObject("child", parent);
  child->transform.localPosition = {1, 0, 0};
  EXPECT_LT(glm::distance(child->transform.Position(), glm::vec3(1, 0, 0)), 1e-5f);
  grand->transform.localPosition = {0, 5, 0};
  EXPECT_LT(glm::distance(child->transform.Position(), glm::vec3(1, 5, 0)), 1e-5f);
  // The roll swings the child's offset from +x to +y, so it stands 1 above the 5.
  grand->transform.SetLocalEulerAngles({0, 0, 90});
  EXPECT_LT(glm::distance(child->transform.Position(), glm::vec3(0, 6, 0)), 1e-5f);
  parent->transform.localScale = glm::vec3(3.0f);
  EXPECT_LT(glm::distance(child->transform.Position(), glm::vec3(0, 8, 0)), 1e-4f);
  SceneObject* other = Engine::CreateObject("other");
  other->transform.localPosition = {-7, 0, 0};
  // With false the local pose is kept as it is: the parent lands on other's origin at x = -7, and
  // its scale of 3 still stretches the child's offset of 1, giving -4.
  parent->SetParent(other, false);
  EXPECT_LT(glm::distance(child->transform.Position(), glm::vec3(-4, 0, 0)), 1e-4f);
  // A parent freed at the end of a frame and a new one made: the child's cache must not trust the old one.
  child->SetParent(nullptr, false);
  // The answer is dropped on purpose; reading it fills the cache while the child has no parent.
  child->transform.Position();
  for (int round = 0; round < 4; ++round) {
    SceneObject* p = Engine::CreateObject("p");
    p->transform.localPosition = {float(round), 0, 0};
    child->SetParent(p, false);
    EXPECT_LT(glm::distance(child->transform.Position(), glm::vec3(float(round) + 1, 0, 0)), 1e-5f) << round;
    // The child is detached before p is destroyed, and the tick lets the frame end so that p is
    // freed before the next round makes its successor.
    child->SetParent(nullptr, false);
    Engine::Destroy(p);
    engine->Tick(1.0f / 60);
  }
}

// Many children's world poses turned into local values at once: the bits SetPosition and SetRotation write,
// under a moved, turned and scaled chain, and under no parent (a root's rotation is normalised too).
TEST_F(TransformSceneTest, ChildSpaceOfManyPosesIsWhatEachChildWouldSet) {
  SceneObject* grand = Engine::CreateObject("grand");
  grand->transform.localPosition = {3, -2, 7};
  grand->transform.localScale = {1.5f, 0.5f, 2.0f};
  SceneObject* parent = Engine::CreateObject("parent", grand);
  parent->transform.localRotation = Transform::FromEuler({10, 35, -5});
  SceneObject* probe = Engine::CreateObject("probe");
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
  for (int i = 0; i < 16; ++i) {
    positions.emplace_back(0.7f * float(i), -1.3f * float(i % 5), 2.1f - float(i));
    rotations.push_back(Transform::FromEuler({7.0f * float(i), 23.0f * float(i), 0}) * 1.01f);
  }
  // Worked four at a time: random ones, and a zero and a NaN rotation among them, which stand for the identity
  // and stay NaN.
  std::mt19937 random(24);
  std::uniform_real_distribution<float> any(-30.0f, 30.0f);
  for (int i = 0; i < 1000; ++i) {
    positions.emplace_back(any(random), any(random), any(random));
    rotations.emplace_back(any(random), any(random), any(random), any(random));
  }
  rotations[21] = glm::quat(0, 0, 0, 0);
  rotations[22].x = std::numeric_limits<float>::quiet_NaN();
  for (SceneObject* under : {parent, grand, static_cast<SceneObject*>(nullptr)}) {
    SCOPED_TRACE(under ? under->name : "root");
    probe->SetParent(under, false);
    std::vector<glm::vec3> p = positions;
    std::vector<glm::quat> r = rotations;
    Transform::ToChildSpace(under ? &under->transform : nullptr, p, r);
    for (size_t i = 0; i < p.size(); ++i) {
      probe->transform.SetPosition(positions[i]);
      probe->transform.SetRotation(rotations[i]);
      EXPECT_EQ(std::memcmp(&p[i], &probe->transform.localPosition, sizeof p[i]), 0) << i;
      EXPECT_EQ(std::memcmp(&r[i], &probe->transform.localRotation, sizeof r[i]), 0) << i;
    }
  }
}

}  // namespace
}  // namespace botyard::test

namespace botyard {
namespace {

// A child's world rotation is set through its parent's cached inverse rotation: every change of the parent
// chain, whichever way it is made, must reach it.
TEST(TransformCacheTest, SettingAWorldRotationFollowsEveryChangeOfTheParents) {
  Engine engine;
  SceneObject* grand = Engine::CreateObject("Grand");
  SceneObject* parent = Engine::CreateObject("Parent", grand);
  SceneObject* child = Engine::CreateObject("Child", parent);
  SceneObject* other = Engine::CreateObject("Other");
  other->transform.localRotation = Transform::FromEuler({0, 0, 40});
  const glm::quat wanted = Transform::FromEuler({10, 70, 0});
  // The changes pile up, each made on top of the ones before. Some go through setters and some
  // write the field directly, so a cache refreshed by setters alone would miss the latter.
  const std::function<void()> changes[] = {
      [&] { parent->transform.localRotation = Transform::FromEuler({0, 90, 0}); },
      [&] { grand->transform.localRotation.y = 0.3f; },  // in place, not normalised: still honoured
      [&] { grand->transform.SetEulerAngles({20, 0, 0}); },
      [&] { parent->SetParent(other, false); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    child->transform.SetRotation(wanted);  // warms the cache
    changes[i]();
    // The same rotation is asked for again, so a stale inverse would leave the old local rotation
    // in place.
    child->transform.SetRotation(wanted);
    const glm::quat expected = glm::normalize(glm::inverse(parent->transform.Rotation()) * wanted);
    // The comparison is exact, so the cached route must do the same arithmetic as inverting the
    // parent's rotation afresh.
    EXPECT_EQ(child->transform.localRotation, expected);
  }
}

}  // namespace
}  // namespace botyard

/*
 * Steps world text through time to check that its lifetime drives its rise, its fade and its
 * removal, and that without one it does none of these.
 */
#include "platform/render/WorldText.h"

#include "tests/platform/render/RenderFixture.h"

namespace botyard::test {
namespace {

using WorldTextTest = RenderTest;

TEST_F(WorldTextTest, RisesFadesOverItsSecondHalfAndIsGoneAfterItsLifetime) {
  SceneObject* o = Engine::CreateObject("PlusOne");
  o->transform.SetPosition({1, 2, 3});
  o->transform.SetEulerAngles({90, 0, 0});  // a turned parent pose must not change "up"
  auto* text = o->AddComponent<WorldText>();
  text->text = "+1";
  text->lifetime = 1.0f;
  text->riseSpeed = 2.0f;
  const Ref<SceneObject> ref(o);

  struct Step {
    double time;
    float alpha;
  };
  // Times must ascend, as each step continues from the last. Alpha is the time left over half the
  // lifetime, capped at 1: at 0.75 s it is 0.25 / 0.5 = 0.5.
  for (const Step s : {Step{0.25, 1.0f}, Step{0.5, 1.0f}, Step{0.75, 0.5f}, Step{0.9, 0.2f}}) {
    RunUntil(s.time);
    SCOPED_TRACE(s.time);
    EXPECT_NEAR(text->CurrentAlpha(), s.alpha, 1e-3f);
    EXPECT_NEAR(o->transform.Position().y, 2.0f + 2.0f * float(s.time), 1e-3f);
    EXPECT_NEAR(o->transform.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(o->transform.Position().z, 3.0f, 1e-5f);
  }
  RunUntil(1.0 - kFrame);
  EXPECT_NE(ref.Get(), nullptr);
  Frames(2);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(WorldTextTest, WithoutALifetimeItStaysOpaqueAndInPlace) {
  SceneObject* o = Engine::CreateObject("Label");
  auto* text = o->AddComponent<WorldText>();
  // A rise speed is set on purpose: if it applied without a lifetime, the text would be 10 units
  // up after 5 s.
  text->riseSpeed = 2.0f;
  const Ref<SceneObject> ref(o);
  RunUntil(5.0);
  ASSERT_NE(ref.Get(), nullptr);
  EXPECT_EQ(text->CurrentAlpha(), 1.0f);
  EXPECT_EQ(o->transform.Position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace botyard::test

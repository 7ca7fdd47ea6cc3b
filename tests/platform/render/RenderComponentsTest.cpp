/*
 * Checks the data side of the render components, without looking at drawn pixels. Cloning the
 * Props template covers the path from authored content to component fields, and the material codec
 * is also driven directly with small JSON values, good and bad. The remaining tests cover
 * ownership, in that each renderer holds its own materials, and the transform that line points go
 * through.
 */
#include <glm/gtc/epsilon.hpp>

#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "tests/platform/render/RenderFixture.h"

namespace botyard::test {
namespace {

using RenderComponentsTest = RenderTest;

TEST_F(RenderComponentsTest, EveryAuthoredFieldLoadsFromATemplate) {
  SceneObject* o = CloneTemplate("Props");
  ASSERT_NE(o, nullptr);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();

  auto* mesh = o->GetComponent<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mesh, Primitive::Capsule);
  EXPECT_FALSE(mesh->castShadow);
  ASSERT_EQ(mesh->materials.size(), 2u);
  // The braces give colour, emission and unlit, in that order. Both entries are compared whole, so
  // a part that failed to load shows up too.
  EXPECT_EQ(mesh->materials[0], (Material{{1, 0, 0, 1}, {0, 0, 0}, false}));
  EXPECT_EQ(mesh->materials[1], (Material{{0, 1, 0, 1}, {0.5f, 0.5f, 0}, true}));

  auto* camera = o->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->fieldOfView, 40.0f);
  EXPECT_EQ(camera->nearClip, 0.5f);
  EXPECT_EQ(camera->farClip, 200.0f);
  EXPECT_EQ(camera->clearColor, glm::vec4(0, 0, 0, 1));

  auto* light = o->GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(light->intensity, 2.0f);
  EXPECT_EQ(light->ambient, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(Light::Main(), light);

  auto* line = o->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->points, (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_EQ(line->width, 0.3f);
  EXPECT_EQ(line->color, glm::vec4(1, 1, 0, 1));
  EXPECT_TRUE(line->loop);

  auto* text = o->GetComponent<WorldText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "+1");
  EXPECT_EQ(text->color, glm::vec4(1, 1, 1, 0.5f));
  EXPECT_EQ(text->size, 0.5f);
  EXPECT_EQ(text->lifetime, 1.0f);
  EXPECT_EQ(text->riseSpeed, 2.0f);
  EXPECT_FALSE(text->outline);
}

// Read changes a material in place, and a value it can't use is reported while the old one stays.
// Errors are counted per bad part: in the last case "yes" is one error and leaves unlit false, yet
// the emission beside it still becomes 2, 2, 2.
TEST_F(RenderComponentsTest, MaterialsReadAsAColourOrAnObjectAndReportBadValues) {
  struct Case {
    const char* json;
    Material expected;
    int errors;
  };
  const Material base{{0.2f, 0.2f, 0.2f, 1}, {0.1f, 0, 0}, false};
  const Case cases[] = {
      {R"([1, 0.5, 0, 0.25])", {{1, 0.5f, 0, 0.25f}, base.emission, false}, 0},
      {R"([1, 0.5, 0])", base, 1},  // a colour is always [r, g, b, a]
      {R"({"color": [0, 0, 1, 1], "emission": [1, 1, 1], "unlit": true})", {{0, 0, 1, 1}, {1, 1, 1}, true}, 0},
      {R"({"unlit": true})", {base.color, base.emission, true}, 0},  // unnamed parts keep their values
      {R"("red")", base, 1},
      {R"([1, 0])", base, 1},
      {R"({"colour": [1, 0, 0, 1]})", base, 1},
      {R"({"unlit": "yes", "emission": [2, 2, 2]})", {base.color, {2, 2, 2}, false}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Material m = base;
    // A new context for each case, so that the error count starts from zero.
    LoadContext ctx(nullptr, "test.json");
    FieldCodec<Material>::Read(m, json::parse(c.json), ctx);
    EXPECT_EQ(m, c.expected);
    EXPECT_EQ(ctx.ErrorCount(), c.errors);
  }
  // What is written reads back as the same material.
  const Material m{{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f}, true};
  // The seven numbers in m all differ, so a swapped or dropped channel would break the comparison.
  Material back;
  LoadContext ctx;
  FieldCodec<Material>::Read(back, FieldCodec<Material>::Write(m), ctx);
  EXPECT_EQ(back, m);
}

TEST_F(RenderComponentsTest, EachRendererTintsItsOwnMaterialCopies) {
  SceneObject* a = CloneTemplate("Props");
  SceneObject* b = CloneTemplate("Props");
  ASSERT_TRUE(a && b);
  MeshRenderer* ma = a->GetComponent<MeshRenderer>();
  MeshRenderer* mb = b->GetComponent<MeshRenderer>();
  // material() stands for the first entry of materials. Were the entries shared between clones,
  // b's red would turn white here as well.
  ma->material().color = {1, 1, 1, 1};
  ma->materials[1].unlit = false;
  EXPECT_EQ(mb->materials[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(mb->materials[1].unlit);
  // Nor does the template change: a third clone is as authored.
  EXPECT_EQ(CloneTemplate("Props")->GetComponent<MeshRenderer>()->materials[0].color, glm::vec4(1, 0, 0, 1));

  // Swapping the array (a skin) replaces every material of that renderer only.
  const std::vector<Material> skin{Material{{0, 0, 0, 1}}};
  // Assigning a vector copies its elements. Setting red to 0.5 on the renderer therefore leaves
  // skin at 0, and one skin can serve many renderers.
  mb->materials = skin;
  mb->materials[0].color.x = 0.5f;
  EXPECT_EQ(skin[0].color.x, 0.0f);
  EXPECT_EQ(ma->materials.size(), 2u);

  // A renderer emptied of materials gets a default one back when its material is asked for.
  ma->materials.clear();
  EXPECT_EQ(ma->material(), Material{});
}

TEST_F(RenderComponentsTest, LineRendererPointsAreWorldOrLocalToTheTransform) {
  SceneObject* o = Engine::CreateObject("Line");
  o->transform.SetPosition({1, 2, 3});
  o->transform.SetEulerAngles({0, 90, 0});
  o->transform.localScale = {2, 2, 2};
  auto* line = o->AddComponent<LineRenderer>();
  line->points = {{0, 0, 0}, {0, 0, 1}};
  // World space is the default, so the points come back as they were given, whatever the transform
  // says.
  EXPECT_EQ(line->WorldPoints(), line->points);
  line->useWorldSpace = false;
  // Local points are scaled, then turned, then moved: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0),
  // then (3, 2, 3). Another order would give a different end point.
  std::vector<glm::vec3> world = line->WorldPoints();
  ASSERT_EQ(world.size(), 2u);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(world[0], glm::vec3(1, 2, 3), 1e-5f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(world[1], glm::vec3(3, 2, 3), 1e-5f)));  // local +z turned to +x, doubled
}

}  // namespace
}  // namespace botyard::test

#include "platform/core/Input.h"
#include "platform/render/Camera.h"

#include <glm/gtc/epsilon.hpp>

#include "tests/platform/render/RenderFixture.h"

namespace botyard::test {
namespace {

// A 1000 × 500 screen and a 90° vertical field of view: tan(45°) = 1, so at depth d the screen spans
// ±d vertically and ±2d horizontally, and every expected pixel below can be worked out by hand.
class CameraTest : public RenderTest {
 protected:
  CameraTest() {
    Screen::width = 1000;
    Screen::height = 500;
    camera = Engine::CreateObject("Eye")->AddComponent<Camera>();
    camera->fieldOfView = 90.0f;
  }
  Camera* camera;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

TEST_F(CameraTest, WorldToScreenPointGivesPixelsFromTheBottomLeftWithYUpAndDepth) {
  struct Case {
    glm::vec3 world;
    glm::vec3 screen;
  };
  const Case cases[] = {
      {{0, 0, 10}, {500, 250, 10}},          // straight ahead: the centre
      {{5, 0, 10}, {625, 250, 10}},          // +x is to the right: ndc 5 / 20
      {{0, 5, 10}, {500, 375, 10}},          // +y is up: ndc 5 / 10
      {{-20, -10, 10}, {0, 0, 10}},          // the bottom left corner
      {{20, 10, 10}, {1000, 500, 10}},       // the top right corner
      {{2, 1, 2}, {750, 375, 2}},            // nearer, the same offsets cover more pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world.x);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
  }
}

TEST_F(CameraTest, FollowsTheCameraPoseAndIgnoresItsScale) {
  // Turned 90° about y the camera looks along world +x, and its right is world -z.
  camera->transform().SetPosition({0, 0, -10});
  camera->transform().SetEulerAngles({0, 90, 0});
  camera->transform().localScale = {3, 3, 3};
  ExpectNear(camera->WorldToScreenPoint({10, 0, -10}), {500, 250, 10});
  ExpectNear(camera->WorldToScreenPoint({10, 0, -15}), {625, 250, 10});
  ExpectNear(camera->WorldToScreenPoint({10, 5, -10}), {500, 375, 10});
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepthAndStayFinite) {
  glm::vec3 behind = camera->WorldToScreenPoint({1, 1, -4});
  EXPECT_NEAR(behind.z, -4.0f, 1e-4f);
  glm::vec3 inPlane = camera->WorldToScreenPoint({1, 1, 0});
  EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
  EXPECT_NEAR(inPlane.z, 0.0f, 1e-6f);
}

TEST_F(CameraTest, ScreenToWorldPointInvertsWorldToScreenPoint) {
  camera->transform().SetPosition({3, 4, -6});
  camera->transform().SetEulerAngles({20, -35, 5});
  for (glm::vec3 world : {glm::vec3(3, 4, 6), glm::vec3(-2, 1, 0), glm::vec3(10, -3, 8)}) {
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    ASSERT_GT(screen.z, 0.0f);
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
  }
}

TEST_F(CameraTest, PixelSizeIsTheScreenSize) {
  EXPECT_EQ(camera->PixelWidth(), 1000);
  EXPECT_EQ(camera->PixelHeight(), 500);
  Screen::width = 1080;
  Screen::height = 1920;
  EXPECT_EQ(camera->PixelWidth(), 1080);
  EXPECT_EQ(camera->PixelHeight(), 1920);
  // A portrait screen keeps the vertical field of view: 90° still spans ±d vertically.
  ExpectNear(camera->WorldToScreenPoint({0, 5, 10}), {540, 1440, 10});
}

// minAspect keeps the sides in view on a narrower screen: at 2:1 and 90° the view spans ±2d horizontally, so
// with minAspect 2 a square screen widens until a point at x = 2d sits on its right edge; wider screens and
// minAspect 0 keep the authored vertical angle, and both directions of the mapping agree.
TEST_F(CameraTest, MinAspectWidensTheViewOnlyOnNarrowerScreens) {
  camera->minAspect = 2.0f;
  ExpectNear(camera->WorldToScreenPoint({0, 5, 5}), {500, 500, 5});  // 2:1: as authored
  Screen::width = 500;
  ExpectNear(camera->WorldToScreenPoint({10, 0, 5}), {500, 250, 5});
  EXPECT_NEAR(camera->VerticalAngle(), 2.0f * std::atan(2.0f), 1e-5f);
  ExpectNear(camera->ScreenToWorldPoint({500, 250, 5}), {10, 0, 5});
  camera->minAspect = 0.0f;
  ExpectNear(camera->WorldToScreenPoint({0, 5, 5}), {250, 500, 5});
  Screen::width = 4000;
  camera->minAspect = 2.0f;
  EXPECT_FLOAT_EQ(camera->VerticalAngle(), glm::radians(90.0f));
}

// At 90° a point at depth d sees 2d units over the screen's 500 rows; a widened view shows more per pixel,
// and a point behind the near plane counts as on it.
TEST_F(CameraTest, UnitsPerPixelGrowWithDepthAndWithAWidenedView) {
  camera->nearClip = 0.5f;
  camera->transform().SetPosition({0, 0, -10});
  struct Case {
    glm::vec3 world;
    int width;
    float units;
  };
  const Case cases[] = {
      {{0, 0, 0}, 1000, 20.0f / 500.0f},     // depth 10
      {{7, -3, 10}, 1000, 40.0f / 500.0f},   // depth 20, off the axis: only the depth counts
      {{0, 0, -30}, 1000, 1.0f / 500.0f},    // behind the camera: on the near plane
      {{0, 0, 0}, 500, 2.0f * 10.0f * 2.0f / 500.0f},  // minAspect 2 on a square screen: tan = 2
  };
  camera->minAspect = 2.0f;
  for (const Case& c : cases) {
    Screen::width = c.width;
    EXPECT_NEAR(camera->UnitsPerPixel(c.world), c.units, 1e-6f) << c.world.z << " at width " << c.width;
    // One pixel's worth of world, moved square to the view, moves the point one pixel on the screen.
    if (c.world.z > -10.0f) {
      const glm::vec3 a = camera->WorldToScreenPoint(c.world);
      const glm::vec3 b = camera->WorldToScreenPoint(c.world + glm::vec3(0, c.units, 0));
      EXPECT_NEAR(b.y - a.y, 1.0f, 1e-3f);
    }
  }
}

TEST_F(CameraTest, MainIsTheCameraTaggedMainCameraElseTheFirstEnabledOne) {
  EXPECT_EQ(Camera::Main(), camera);
  Camera* second = Engine::CreateObject("Second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  second->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::Main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  // Enabled again it is the first once more, and a destroyed camera is never the main one.
  second->gameObject()->SetActive(true);
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), second);
  Engine::Destroy(second->gameObject());
  Frames(1);
  EXPECT_EQ(Camera::Main(), camera);
}

}  // namespace
}  // namespace botyard::test

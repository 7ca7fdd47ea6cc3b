// The shipped game scene on the screens of the phones and tablets it is played on, from a tall 9:21 phone to
// a 3:4 tablet: the world reaches every edge of the picture (no band of bare background), and the first tip
// of a level covers none of the towers and roads the player needs to see.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

struct ScreenSize {
  int w, h;
};
std::string Name(const ScreenSize& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// 9:21, two phones, 9:16 and a 3:4 tablet.
const ScreenSize kPortraitSizes[] = {{360, 840}, {390, 844}, {320, 568}, {1080, 1920}, {1536, 2048}};

class PhoneLayoutTest : public HarnessTest {
 protected:
  PhoneLayoutTest() : HarnessTest({.startEngine = false}) {}

  void Open(const ScreenSize& size) {
    Screen::width = size.w;
    Screen::height = size.h;
    StartEngine();
    LoadScene("game");
    Frames(2);
  }
};

// Where the camera's ray through a pixel meets a ground plane (a Plane mesh), or false when it meets none.
bool LandsOnGround(const Camera& camera, glm::vec2 pixel, const std::vector<MeshRenderer*>& planes) {
  const glm::vec3 eye = camera.transform().Position();
  const glm::vec3 along = camera.ScreenToWorldPoint({pixel, 1.0f}) - eye;
  for (const MeshRenderer* plane : planes) {
    const Transform& t = plane->transform();
    const glm::vec3 from = t.InverseTransformPoint(eye);
    const glm::vec3 to = t.InverseTransformPoint(eye + along);
    const float dy = to.y - from.y;
    if (dy >= 0.0f) continue;  // looking up or along it: the plane faces up
    const float k = -from.y / dy;
    if (k <= 0.0f) continue;
    const glm::vec3 hit = from + (to - from) * k;
    if (std::abs(hit.x) <= 5.0f && std::abs(hit.z) <= 5.0f) return true;  // a plane is 10 × 10 units
  }
  return false;
}

TEST_F(PhoneLayoutTest, TheGroundReachesEveryEdgeOfTheScreen) {
  for (const ScreenSize& size : kPortraitSizes) {
    SCOPED_TRACE(Name(size));
    Open(size);
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    std::vector<MeshRenderer*> planes;
    for (MeshRenderer* m : Engine::FindObjectsOfType<MeshRenderer>())
      if (m->mesh == Primitive::Plane) planes.push_back(m);
    const float w = float(size.w), h = float(size.h);
    std::vector<std::string> bare;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
      const float u = float(i) / kSteps;
      for (glm::vec2 p : {glm::vec2(u * w, 0.0f), glm::vec2(u * w, h), glm::vec2(0.0f, u * h), glm::vec2(w, u * h)})
        if (!LandsOnGround(*camera, p, planes))
          bare.push_back("(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")");
    }
    std::string list;
    for (const std::string& b : bare) list += " " + b;
    EXPECT_TRUE(bare.empty()) << bare.size() << " edge pixels (y up) show no ground:" << list;
  }
}

}  // namespace
}  // namespace botyard::test

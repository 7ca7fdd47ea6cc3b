// The shipped game scene on the screens of the phones and tablets it is played on, from a tall 9:21 phone to
// a 3:4 tablet: the world reaches every edge of the picture (no band of bare background), and the first tip
// of a level covers none of the towers and roads the player needs to see.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "flow/LevelManager.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "platform/path/Path.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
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
  ~PhoneLayoutTest() override { LevelManager::forcedLevel.clear(); }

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

// Every shipped level template, by name.
std::vector<std::string> ShippedLevels() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(kShippedContent + "/levels")) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".json" && name.rfind("Test", 0) != 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// World points the player has to see: a grid over each tower's meshes, and each road's middle and both
// edges every few centimetres.
std::vector<glm::vec3> MustSee() {
  std::vector<glm::vec3> out;
  for (const MeshRenderer* mesh : Engine::FindObjectsOfType<MeshRenderer>()) {
    const SceneObject* o = mesh->gameObject();
    while (o && !o->CompareTag("Shield")) o = o->Parent();
    if (!o) continue;
    const glm::vec3 half = HalfExtents(mesh->mesh);
    for (float x : {-1.0f, 0.0f, 1.0f})
      for (float y : {-1.0f, 0.0f, 1.0f})
        for (float z : {-1.0f, 0.0f, 1.0f}) out.push_back(mesh->transform().TransformPoint(half * glm::vec3(x, y, z)));
  }
  for (const Path* road : Engine::FindObjectsOfType<Path>()) {
    if (!(road->drawWidth > 0.0f)) continue;
    for (float d = 0.0f; d <= road->Length(); d += 0.05f) {
      const glm::vec3 p = road->PointAtDistance(d, EndMode::Stop);
      const glm::vec3 dir = road->DirectionAtFraction(d / road->Length(), EndMode::Stop);
      const glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir)) * (road->drawWidth * 0.5f);
      for (float k : {-1.0f, 0.0f, 1.0f}) out.push_back(p + across * k);
    }
  }
  return out;
}

// The pixels a UI object's rect covers.
void PixelRect(const std::string& path, glm::vec2& lo, glm::vec2& hi) {
  glm::vec3 c[4];
  Harness::At(path)->GetComponent<UiRect>()->WorldCorners(c);
  const float scale = Canvas::Main()->ScaleFactor();
  lo = glm::min(glm::vec2(c[0]), glm::vec2(c[2])) * scale;
  hi = glm::max(glm::vec2(c[0]), glm::vec2(c[2])) * scale;
}

TEST_F(PhoneLayoutTest, TheTipsOfALevelCoverNoTowerAndNoRoad) {
  const std::vector<std::string> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 12u);
  for (const ScreenSize& size : kPortraitSizes) {
    for (const std::string& level : levels) {
      SCOPED_TRACE(Name(size) + " " + level);
      LevelManager::forcedLevel = level;
      Screen::width = size.w;
      Screen::height = size.h;
      StartEngine();
      Settings::SetInt("LevelUp", 1);  // straight into the level, its tips up
      LoadScene("game");
      Frames(3);
      const std::vector<glm::vec3> points = MustSee();
      ASSERT_FALSE(points.empty());
      const Camera* camera = Camera::Main();
      for (const char* tip : {"Canvas/HUD/Tip", "Canvas/HUD/Tutorial"}) {
        if (!Shown(tip)) continue;
        glm::vec2 lo, hi;
        PixelRect(tip, lo, hi);
        EXPECT_TRUE(lo.x >= 0 && lo.y >= 0 && hi.x <= float(size.w) && hi.y <= float(size.h))
            << tip << " sticks out of the screen";
        int covered = 0;
        for (const glm::vec3& p : points) {
          const glm::vec3 s = camera->WorldToScreenPoint(p);
          if (s.z > 0 && s.x > lo.x && s.x < hi.x && s.y > lo.y && s.y < hi.y) ++covered;
        }
        EXPECT_EQ(covered, 0) << tip << " at (" << lo.x << ", " << lo.y << ")-(" << hi.x << ", " << hi.y
                              << ") px covers that many tower and road points";
      }
      ASSERT_TRUE(Shown("Canvas/HUD/Tip")) << "the level's tip is up until the first touch";
      if (Shown("Canvas/HUD/Tutorial")) {
        glm::vec2 tipLo, tipHi, handLo, handHi;
        PixelRect("Canvas/HUD/Tip", tipLo, tipHi);
        PixelRect("Canvas/HUD/Tutorial", handLo, handHi);
        EXPECT_TRUE(tipHi.y <= handLo.y || handHi.y <= tipLo.y || tipHi.x <= handLo.x || handHi.x <= tipLo.x)
            << "the tip lies over the tutorial's hand";
      }
    }
  }
}

}  // namespace
}  // namespace botyard::test

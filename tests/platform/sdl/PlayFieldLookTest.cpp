// The play field as players who see colour differently see it. Robots of every colour stand on a road of
// each world, under each skin, and a frame is rendered offscreen; each robot's pixels are those that change
// when it is taken away. Under normal vision and simulated protanopia, deuteranopia and tritanopia, two
// robots must either differ in colour by at least kMinDeltaE (CIE76, between their mean colours) or differ
// in shape (the primitives their bodies are built of, the skin's antenna tip left out, as it is the same on
// every robot). The high-contrast field draws the roads light between dark edges and rims the robots.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chests/SkinLook.h"
#include "chests/SkinManager.h"
#include "flow/LevelManager.h"
#include "flow/WorldStage.h"
#include "flow/WorldTable.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Content.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "platform/path/Path.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/Frontend.h"
#include "platform/ui/Canvas.h"
#include "tests/platform/sdl/ShotImage.h"
#include "tests/support/ColourVision.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// Far beyond a just-noticeable difference: two robots this far apart read as two colours at a glance.
constexpr float kMinDeltaE = 20.0f;
constexpr const char* kRobots[] = {"RobotYellow", "RobotBlue", "RobotRed", "RobotGreen"};
const glm::ivec2 kShot{540, 960};

struct SeenRobot {
  std::string name;
  Ref<SceneObject> object;
  glm::vec2 pixel{0.0f};       // where its middle is on the screen (y up)
  std::vector<std::string> shape;  // sorted primitive names
  glm::vec3 meanLinear{0.0f};
  int pixels = 0;
};

// The primitives a robot's body is built of, whatever skin it wears.
std::vector<std::string> ShapeOf(SceneObject* robot) {
  std::vector<MeshRenderer*> meshes;
  robot->GetComponentsInChildren<MeshRenderer>(meshes, false);
  std::vector<std::string> shape;
  for (MeshRenderer* m : meshes)
    if (!m->gameObject()->GetComponent<SkinLook>()) shape.push_back(EnumName(m->mesh));
  std::sort(shape.begin(), shape.end());
  return shape;
}

class PlayFieldLookTest : public HarnessTest {
 protected:
  PlayFieldLookTest() : HarnessTest({.dataFolder = true, .startEngine = false}) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Screen::width = kShot.x;
    Screen::height = kShot.y;
    StartEngine();
    engine->GetContent().SetTemplateMaker(&LevelGenerator::ForTemplateName);
  }
  ~PlayFieldLookTest() override { LevelManager::forcedLevel.clear(); }

  // The game scene on `level` under `skin`, its screens put away, and one robot of each colour standing on
  // the level's first road.
  std::vector<SeenRobot> Stage(int level, int skin) {
    Settings::SetInt(SkinManager::kSkinOwnedKey, 0b1111);
    Settings::SetInt(SkinManager::kSkinIndexKey, skin);
    Settings::SetInt("Level", level);
    Settings::SetInt("Session", 1);
    LoadScene("game");
    Frames(2);
    std::vector<SeenRobot> robots;
    std::vector<Path*> roads;
    if (LevelManager* lm = Engine::FindObjectOfType<LevelManager>())
      if (SceneObject* cloned = lm->clonedLevel.Get()) cloned->GetComponentsInChildren<Path>(roads, false);
    std::erase_if(roads, [](const Path* p) { return !(p->drawWidth > 0.0f); });
    if (roads.empty()) {
      ADD_FAILURE() << "level " << level << " has no road";
      return robots;
    }
    const Path& road = *roads.front();
    for (const Canvas* canvas : Canvas::InDrawOrder()) canvas->gameObject()->SetActive(false);
    for (int i = 0; i < 4; ++i) {
      SceneObject* robot = CloneTemplate(kRobots[i]);
      if (!robot) return {};
      robot->transform.SetPosition(road.PointAtDistance(road.Length() * (0.2f + 0.2f * float(i)), EndMode::Stop));
      SeenRobot seen;
      seen.name = kRobots[i];
      seen.object = robot;
      robots.push_back(std::move(seen));
    }
    Frames(1);
    const Camera* camera = Camera::Main();
    for (SeenRobot& r : robots) {
      r.shape = ShapeOf(r.object.Get());
      if (camera)
        r.pixel = glm::vec2(camera->WorldToScreenPoint(r.object->transform.Position() + glm::vec3(0.0f, 0.6f, 0.0f)));
    }
    return robots;
  }

  ShotImage Shot(const std::string& name) {
    const auto file = folder / (name + ".png");
    std::string error;
    EXPECT_TRUE(frames.Capture(*engine, kShot, file.string(), error)) << error;
    return LoadShot(file);
  }

  // Each robot's pixels: those that change when the robots are taken away, given to the nearest robot.
  void Measure(std::vector<SeenRobot>& robots, const ShotImage& with, const ShotImage& without) const {
    const float reach = 0.12f * float(kShot.x);
    std::vector<glm::vec3> sum(robots.size(), glm::vec3(0.0f));
    for (int y = 0; y < with.h; ++y)
      for (int x = 0; x < with.w; ++x) {
        const glm::vec4 a = with.At(x, y), b = without.At(x, y);
        if (glm::length(glm::vec3(a - b)) < 0.06f) continue;
        size_t nearest = 0;
        float best = 1e9f;
        for (size_t i = 0; i < robots.size(); ++i)
          if (const float d = glm::distance(robots[i].pixel, glm::vec2(x, y)); d < best) best = d, nearest = i;
        if (best > reach) continue;
        sum[nearest] += glm::vec3(SrgbToLinear(a.x), SrgbToLinear(a.y), SrgbToLinear(a.z));
        ++robots[nearest].pixels;
      }
    for (size_t i = 0; i < robots.size(); ++i)
      if (robots[i].pixels > 0) robots[i].meanLinear = sum[i] / float(robots[i].pixels);
  }

  std::vector<SeenRobot> Seen(int level, int skin, const std::string& name) {
    std::vector<SeenRobot> robots = Stage(level, skin);
    const ShotImage with = Shot(name + "-with");
    for (SeenRobot& r : robots) r.object->SetActive(false);
    const ShotImage without = Shot(name + "-without");
    if (with.w != kShot.x || without.w != kShot.x) {
      ADD_FAILURE() << "no frame for " << name;
      return {};
    }
    Measure(robots, with, without);
    return robots;
  }

  const TestFolder folder{"playfield-look"};
  OffscreenFrames frames;
};

// The simulations keep greys grey (each matrix's rows sum to one) and take red and green closer together
// for the red-green deficiencies than for tritanopia, as those players see them.
TEST(ColourVisionTest, GreysStayGreyAndRedGreenDeficienciesMergeRedAndGreen) {
  for (const Vision v : kVisions) {
    SCOPED_TRACE(Name(v));
    for (const float grey : {0.0f, 0.2f, 1.0f}) {
      const glm::vec3 seen = Simulate(v, glm::vec3(grey));
      EXPECT_NEAR(glm::distance(seen, glm::vec3(grey)), 0.0f, 2e-3f);
    }
  }
  const glm::vec3 white = Lab(glm::vec3(1.0f));
  EXPECT_NEAR(white.x, 100.0f, 0.05f);
  EXPECT_NEAR(glm::length(glm::vec2(white.y, white.z)), 0.0f, 0.05f);
  const glm::vec3 red{0.8f, 0.1f, 0.1f}, green{0.1f, 0.6f, 0.1f};
  const auto apart = [&](Vision v) { return DeltaE(Lab(Simulate(v, red)), Lab(Simulate(v, green))); };
  EXPECT_LT(apart(Vision::Deuteranopia), 0.5f * apart(Vision::Normal));
  EXPECT_LT(apart(Vision::Protanopia), 0.5f * apart(Vision::Normal));
  EXPECT_GT(apart(Vision::Tritanopia), apart(Vision::Deuteranopia));
}

TEST_F(PlayFieldLookTest, EveryTwoRobotsDifferInColourOrInShapeForEveryVisionWorldAndSkin) {
  std::vector<int> firstLevels;
  {
    LoadScene("game");
    const WorldTable* table = nullptr;
    for (auto* stage : Engine::FindObjectsOfType<WorldStage>()) table = stage->table.Get();
    ASSERT_NE(table, nullptr);
    for (const WorldLook& w : table->worlds) firstLevels.push_back(w.firstLevel);
  }
  ASSERT_GE(firstLevels.size(), 5u);
  ASSERT_NE(SkinManager::Instance(), nullptr);
  const int skins = SkinManager::Instance()->Count();
  ASSERT_GE(skins, 4);

  for (int skin = 0; skin < skins; ++skin)
    for (const int first : firstLevels) {
      const std::string name = "skin" + std::to_string(skin) + "-level" + std::to_string(first + 1);
      SCOPED_TRACE(name);
      const std::vector<SeenRobot> robots = Seen(first + 1, skin, name);
      ASSERT_EQ(robots.size(), 4u);
      for (const SeenRobot& r : robots) {
        ASSERT_GT(r.pixels, 100) << r.name << " is hardly on the screen";
        ASSERT_FALSE(r.shape.empty()) << r.name;
      }
      std::string weakest;
      for (const Vision v : kVisions) {
        float least = 1e9f;
        for (size_t i = 0; i < robots.size(); ++i)
          for (size_t j = i + 1; j < robots.size(); ++j) {
            const float dE = DeltaE(Lab(Simulate(v, robots[i].meanLinear)), Lab(Simulate(v, robots[j].meanLinear)));
            least = std::min(least, dE);
            if (dE < kMinDeltaE) {
              EXPECT_NE(robots[i].shape, robots[j].shape)
                  << robots[i].name << " and " << robots[j].name << " are " << dE << " apart under " << Name(v)
                  << " and have the same shape";
            }
          }
        char line[64];
        std::snprintf(line, sizeof line, " %s %.1f", Name(v).c_str(), least);
        weakest += line;
      }
      std::printf("[ colours  ] %s: nearest pair, CIE76:%s\n", name.c_str(), weakest.c_str());
    }
}

TEST_F(PlayFieldLookTest, HighContrastEdgesTheRoadsAndRimsTheRobots) {
  // Dark pixels of a frame: where a rim or a road's edge would be.
  const auto dark = [](const ShotImage& shot, glm::ivec2 from, glm::ivec2 to) {
    int n = 0;
    for (int y = std::max(from.y, 0); y < std::min(to.y, shot.h); ++y)
      for (int x = std::max(from.x, 0); x < std::min(to.x, shot.w); ++x)
        if (const glm::vec4 p = shot.At(x, y); p.x + p.y + p.z < 0.3f) ++n;
    return n;
  };
  int rims[2] = {}, road[2] = {};
  for (const int contrast : {0, 1}) {
    Settings::SetInt(Accessibility::kHighContrastKey, contrast);
    std::vector<SeenRobot> robots = Stage(3, 0);
    ASSERT_EQ(robots.size(), 4u);
    const ShotImage with = Shot("contrast" + std::to_string(contrast));
    ASSERT_EQ(with.w, kShot.x);
    const int box = int(0.07f * float(kShot.x));
    for (const SeenRobot& r : robots)
      rims[contrast] += dark(with, glm::ivec2(r.pixel) - box, glm::ivec2(r.pixel) + box);
    for (SeenRobot& r : robots) r.object->SetActive(false);
    road[contrast] = dark(Shot("contrast-road" + std::to_string(contrast)), {0, 0}, kShot);
  }
  EXPECT_GT(rims[1], rims[0] + 200) << "dark rims round the robots";
  EXPECT_GT(road[1], road[0] + 2000) << "dark edges along the roads";
}

}  // namespace
}  // namespace botyard::test

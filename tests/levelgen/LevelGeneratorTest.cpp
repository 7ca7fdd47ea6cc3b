// The level generator: the same level for every player, a playable level for every number, roads that stay
// on the field, long enough, into their towers and clear of each other, and a curve that rises with breathers.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "grid/Levell.h"
#include "grid/TowerController.h"
#include "levelgen/LevelGenerator.h"
#include "movement/BallSpawner.h"
#include "platform/core/Content.h"
#include "platform/path/Path.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

constexpr int kLast = 200;

TEST(LevelGeneratorTest, ANumberAndCandidateAlwaysGiveTheSameLevel) {
  for (int n : {13, 57, 137, 200, 4000}) {
    EXPECT_EQ(LevelGenerator::Build(n).dump(), LevelGenerator::Build(n).dump()) << n;
    EXPECT_NE(LevelGenerator::Build(n).dump(), LevelGenerator::Build(n, 1).dump()) << n << ": candidates differ";
    EXPECT_NE(LevelGenerator::Build(n).dump(), LevelGenerator::Build(n + 1).dump()) << n << ": neighbours differ";
  }
}

TEST(LevelGeneratorTest, OnlyTheNamesOfGeneratedLevelsAreMade) {
  EXPECT_EQ(LevelGenerator::ForTemplateName("Level137"), LevelGenerator::Build(137));
  EXPECT_EQ(LevelGenerator::ForTemplateName("Level13"), LevelGenerator::Build(13));
  EXPECT_EQ(LevelGenerator::ForTemplateName("Level137.2"), LevelGenerator::Build(137, 2));
  EXPECT_EQ(LevelGenerator::ForTemplateName("Level137.0"), LevelGenerator::Build(137, 0));
  EXPECT_EQ(LevelGenerator::ForTemplateName("Level200"), LevelGenerator::Build(200));
  EXPECT_EQ(LevelGenerator::ForTemplateName("Level201.3"), LevelGenerator::Build(201, 3)) << "a candidate is made";
  for (const char* other : {"Level12", "Level1", "Level", "Level013", "Level1x", "Bonus20", "level20", "Level99999999",
                            "Level137.", "Level137.x", "Level137.02", "Level137.99999", "Level12.1", "Level.3"})
    EXPECT_TRUE(LevelGenerator::ForTemplateName(other).is_null()) << other;
}

// Past the baked levels the tuned plateau comes round again, a breather where a breather was.
TEST(LevelGeneratorTest, PastTheBakedLevelsThePlateauRepeats) {
  const struct {
    int number, plays;
  } cases[] = {{200, 200}, {201, 161}, {205, 165}, {240, 200}, {241, 161}, {1000, 200}, {9999999, 199}};
  for (const auto& c : cases) {
    EXPECT_EQ(LevelGenerator::Repeated(c.number), c.plays) << c.number;
    EXPECT_EQ(LevelGenerator::IsBreather(c.number), LevelGenerator::IsBreather(c.plays)) << c.number;
  }
  const nlohmann::json made = LevelGenerator::ForTemplateName("Level241");
  EXPECT_EQ(made, (nlohmann::json{{"template", "Level161"}, {"name", "Level241"}}));
}

TEST(LevelGeneratorTest, TheCurveRisesToAPlateauWithABreatherEveryFifthLevel) {
  float last = 0.0f;
  for (int n = LevelGenerator::kFirstGenerated; n <= 40; ++n) {
    const float d = LevelGenerator::Difficulty(n);
    if (LevelGenerator::IsBreather(n)) {
      // A quarter lower than the curve around it, or at the curve's floor.
      const float around = std::min(LevelGenerator::Difficulty(n - 1), LevelGenerator::Difficulty(n + 1));
      EXPECT_LE(d, std::max(0.05f, around - 0.2f)) << n;
      continue;
    }
    EXPECT_GE(d, last) << n;
    last = d;
  }
  EXPECT_NEAR(LevelGenerator::Difficulty(13), 0.15f, 1e-4f);
  for (int n = 41; n <= 400; ++n) {
    if (LevelGenerator::IsBreather(n)) continue;
    EXPECT_NEAR(LevelGenerator::Difficulty(n), 0.75f, 0.061f) << n << " on the plateau";
  }
}

// Every generated level, built in the game scene from its content JSON, as the game will play it.
class GeneratedLevelsTest : public HarnessTest {
 protected:
  void SetUp() override {
    LoadScene("game");
    engine->GetContent().SetTemplateMaker(&LevelGenerator::ForTemplateName);
  }

  // By the candidate's own name: the content's baked file of level n, if any, may be another candidate.
  SceneObject* Clone(int n, int candidate) {
    return Engine::Clone(engine->GetContent().FindTemplate(LevelGenerator::TemplateName(n, candidate)));
  }
};

struct RoadSample {
  std::string name;
  std::vector<glm::vec3> points;  // along the curve, every 0.25 units
  float length = 0.0f;
};

std::vector<RoadSample> Sample(SceneObject& level) {
  std::vector<RoadSample> out;
  std::vector<BallSpawner*> spawners;
  level.GetComponentsInChildren(spawners, true);
  for (BallSpawner* s : spawners) {
    const Path* path = s->track.Get();
    if (!path) continue;
    RoadSample road{s->gameObject()->name, {}, path->Length()};
    for (float d = 0.0f; d < road.length; d += 0.25f) road.points.push_back(path->PointAtDistance(d, EndMode::Stop));
    road.points.push_back(path->PointAtDistance(road.length, EndMode::Stop));
    out.push_back(std::move(road));
  }
  return out;
}

float Closest(const RoadSample& a, const RoadSample& b) {
  float best = 1e9f;
  for (const glm::vec3& p : a.points)
    for (const glm::vec3& q : b.points) best = std::min(best, glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z)));
  return best;
}

TEST_F(GeneratedLevelsTest, EveryLevelIsPlayableAndItsRoadsKeepToTheField) {
  // The first candidates of every level: the level bake picks among them.
  for (int n = LevelGenerator::kFirstGenerated; n <= kLast; ++n)
    for (int candidate = 0; candidate < 4; ++candidate) {
    SCOPED_TRACE("level " + std::to_string(n) + " candidate " + std::to_string(candidate));
    const LevelRecipe recipe = LevelGenerator::Recipe(n, candidate);
    SceneObject* level = Clone(n, candidate);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Levell::CheckPlayable(*level), "");

    std::vector<TowerController*> towers;
    level->GetComponentsInChildren(towers, true);
    ASSERT_GE(towers.size(), 1u);
    ASSERT_LE(towers.size(), 2u) << "the scene has two health bars";
    for (TowerController* t : towers) EXPECT_GE(t->totalhealth, 1.0f) << "at least two hits";
    // As in the hand-made levels, the first tower writes the scene's first bar and the second its second.
    for (size_t i = 0; i < towers.size(); ++i) {
      const SceneObject* bar = towers[i]->healthbar.Get();
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->name, "Bar" + std::to_string(i + 1)) << towers[i]->gameObject()->name;
    }
    EXPECT_GE(recipe.colours.size(), 2u);
    EXPECT_LE(recipe.colours.size(), 4u);

    const std::vector<RoadSample> roads = Sample(*level);
    ASSERT_EQ(roads.size(), recipe.roads.size());
    for (const RoadSample& road : roads) {
      SCOPED_TRACE(road.name);
      EXPECT_GE(road.length, LevelGenerator::kMinRoadLength) << "robots would reach the tower at once";
      for (const glm::vec3& p : road.points) {
        ASSERT_LE(std::abs(p.x), LevelGenerator::kFieldHalfWidth) << "off the field at z " << p.z;
        ASSERT_GE(p.z, LevelGenerator::kTowerZ - 0.3f) << "towards the factory at x " << p.x;
        ASSERT_LE(p.z, LevelGenerator::kTopZ + 0.3f) << "past the top fence at x " << p.x;
      }
      float toTower = 1e9f;
      for (TowerController* t : towers) toTower = std::min(toTower, glm::distance(road.points.back(), t->gameObject()->transform.Position()));
      EXPECT_LT(toTower, 0.05f) << "the road ends at a tower";
    }
    // Roads side by side keep to their halves (the middle road of three crosses over only at the bottom).
    if (recipe.layout == RoadLayout::SideBySide || recipe.layout == RoadLayout::ThreeRoads) {
      EXPECT_GT(Closest(roads[0], roads[1]), 1.0f) << "the left and right roads touch";
    }
    Engine::Destroy(level);
    Frames(1);
  }
}

// Level 241 is the shipped level 161 (its baked file, where the content has one) under its own name.
TEST_F(GeneratedLevelsTest, ALevelPastTheBakedOnesPlaysTheLevelItRepeats) {
  SceneObject* repeat = Engine::Clone(engine->GetContent().FindTemplate("Level241"));
  SceneObject* original = Engine::Clone(engine->GetContent().FindTemplate("Level161"));
  ASSERT_NE(repeat, nullptr);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(repeat->name, "Level241");
  const std::vector<RoadSample> a = Sample(*repeat), b = Sample(*original);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].points, b[i].points) << a[i].name;
  Engine::Destroy(repeat);
  Engine::Destroy(original);
  Frames(1);
}

TEST_F(GeneratedLevelsTest, EveryShapeAndLayoutOfTheVocabularyIsMet) {
  std::vector<RoadKind> shapes;
  std::vector<RoadLayout> layouts;
  for (int n = LevelGenerator::kFirstGenerated; n <= kLast; ++n) {
    const LevelRecipe recipe = LevelGenerator::Recipe(n);
    layouts.push_back(recipe.layout);
    for (const RoadRecipe& road : recipe.roads) shapes.push_back(road.shape);
  }
  for (RoadKind k : {RoadKind::Bend, RoadKind::Serpentine, RoadKind::Zigzag, RoadKind::Loop, RoadKind::Crossing,
                     RoadKind::SideRoad})
    EXPECT_THAT(shapes, ::testing::Contains(k)) << LevelGenerator::ShapeName(k);
  for (RoadLayout l : {RoadLayout::Single, RoadLayout::Joined, RoadLayout::SideBySide, RoadLayout::Crossed,
                       RoadLayout::ThreeRoads})
    EXPECT_THAT(layouts, ::testing::Contains(l)) << LevelGenerator::LayoutName(l);
}

}  // namespace
}  // namespace botyard::test

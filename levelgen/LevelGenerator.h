#pragma once
// Level N of the endless game, past the hand-made levels: built from a vocabulary of roads, waves and towers
// in the content form of content/levels, so that an author can copy one into content/levels and edit it.
//
// The same number and candidate always give the same level (one fixed content seed), so every player meets
// the same level N. Candidates are the tuner's: it judges candidate 0, 1, 2 ... of a number by play until one
// falls in the band the difficulty curve asks for (the generator itself knows nothing of how levels play).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace botyard {

// What a road looks like on the field.
enum class RoadKind {
  Bend,        // a gentle S, two or three turns
  Serpentine,  // many wide turns across its band
  Zigzag,      // tight turns, each corner made by a pair of close points
  Loop,        // a serpentine with a loop the road crosses itself through
  Crossing,    // from one side of the field to the tower on the other, crossing its twin
  SideRoad,    // zigzags down a strip along the field's edge and joins another road on its tower's approach
};

// How the roads of a level are laid out.
enum class RoadLayout {
  Single,         // one road, one tower
  Joined,         // a road and a side road joining it at the tower, one tower
  SideBySide,     // a road in each half of the field, a tower at the end of each
  Crossed,        // two roads crossing each other, each to the tower on the other side
  ThreeRoads,     // one in each outer third of the field, a tower at the end of each, and one down the middle
};

struct RoadRecipe {
  std::string name;  // also the spawner's track
  RoadKind shape = RoadKind::Serpentine;
  std::vector<glm::vec3> points;
  int tower = 0;        // index into the level's towers: the tower this road ends at
  int robots = 10;      // the wave's size
  float interval = 3.0f;  // seconds between robots after the first three
};

struct TowerRecipe {
  float x = 4.6f;
  float health = 2.0f;  // a robot that reaches it costs 0.5
};

struct LevelRecipe {
  int number = 0;
  int candidate = 0;
  float difficulty = 0.0f;  // 0 easiest .. 1 hardest, from the curve
  bool breather = false;    // every fifth level eases off
  RoadLayout layout = RoadLayout::Single;
  std::vector<std::string> colours;  // robot templates, RobotYellow ...
  std::vector<TowerRecipe> towers;
  std::vector<RoadRecipe> roads;
};

class LevelGenerator {
 public:
  static constexpr int kFirstGenerated = 13;  // levels 1..12 are hand-made
  static constexpr uint64_t kContentSeed = 0x626f74796172644cull;
  // The playing field the roads stay on: robots come in at the top edge and walk down to the towers, which
  // stand on the bottom edge at the sides; the factory and the rig lie below it (z < 0).
  static constexpr float kGroundY = -3.65f;
  static constexpr float kTopZ = 15.2f;
  static constexpr float kTowerZ = 0.6f;
  static constexpr float kTowerX = 4.6f;
  static constexpr float kFieldHalfWidth = 5.0f;  // the fences stand at ±6.2
  // No road is shorter (through its control points): the first three robots of a wave come out fast and
  // cover about 16, 11 and 6 units while they ease down, so a short road would bring them to the tower
  // before the player can act.
  static constexpr float kMinRoadLength = 24.0f;

  // How hard level `number` should be, 0 .. 1: rises from 13 to a plateau by 40; every fifth level is a
  // breather a quarter lower.
  static float Difficulty(int number);
  static bool IsBreather(int number) { return number % 5 == 0; }

  static LevelRecipe Recipe(int number, int candidate = 0);
  // The level template as content JSON (one node: the level object with its towers and roads).
  static nlohmann::json ToContent(const LevelRecipe& recipe);
  static nlohmann::json Build(int number, int candidate = 0) { return ToContent(Recipe(number, candidate)); }
  static constexpr int kMaxCandidate = 9999;
  // Levels 13..200 are tuned by play and baked into the content; past 200 the plateau's last 40 levels
  // (161..200, tuned at the same difficulty, breathers every fifth as ever) come round again in turn, so a
  // player never meets an untuned level: 201 plays as 161, 240 as 200, 241 as 161 again.
  static constexpr int kLastBaked = 200;
  static constexpr int kRepeatFrom = 161;
  static int Repeated(int number) {
    return number <= kLastBaked ? number : kRepeatFrom + (number - kRepeatFrom) % (kLastBaked - kRepeatFrom + 1);
  }
  // "Level137"; a candidate other than the chosen one as "Level137.2" (a name no content file has).
  static std::string TemplateName(int number) { return "Level" + std::to_string(number); }
  static std::string TemplateName(int number, int candidate) {
    return TemplateName(number) + "." + std::to_string(candidate);
  }
  // The level a template name asks for ("Level137": level 137, candidate 0; "Level137.2": its candidate 2),
  // for the content's template maker; null for any other name, or a number the generator does not make.
  // Past the baked levels a number's own name is an instance of the level it repeats (see Repeated).
  static nlohmann::json ForTemplateName(const std::string& name);

  static const char* ShapeName(RoadKind shape);
  static const char* LayoutName(RoadLayout layout);
};

}  // namespace botyard

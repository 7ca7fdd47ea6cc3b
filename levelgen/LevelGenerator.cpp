/*
 * Builds a level from its number and candidate and writes it as content JSON. ForTemplateName
 * parses a template name and either points at the level it repeats or calls Build, where Recipe
 * makes the choices and ToContent turns them into one node with towers and roads as children.
 * Recipe draws everything from one random stream seeded by number and candidate, and hands that
 * stream to its helpers by reference. The order and number of draws are therefore part of the
 * result: adding, dropping or moving one changes whatever is drawn after it.
 */
#include "levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/common.hpp>

#include "levelgen/RoadShapes.h"
#include "platform/core/Random.h"

namespace botyard {

namespace {
using nlohmann::json;
using roads::Band;

// Recipe picks from this table by shuffled index, so changing the order of the names recolours the
// generated levels.
const char* const kColours[] = {"RobotYellow", "RobotBlue", "RobotRed", "RobotGreen"};
const Band kWhole{-4.6f, 4.6f};
const Band kLeftHalf{-4.8f, -0.6f};
const Band kRightHalf{0.6f, 4.8f};

// The inner casts to uint32_t keep a negative int from being sign-extended over the upper half of
// the seed. The two different multipliers keep number and candidate from cancelling when they are
// swapped or equal.
RandomStream StreamFor(int number, int candidate) {
  RandomStream r(LevelGenerator::kContentSeed ^ (uint64_t(uint32_t(number)) * 0x9E3779B97F4A7C15ull) ^
                 (uint64_t(uint32_t(candidate)) * 0xC2B2AE3D27D4EB4Full));
  // The first output is thrown away; without this call every later draw would shift by one.
  r.Next();
  return r;
}

// Picks an index with the given weights (none negative, not all zero).
size_t Weighted(std::initializer_list<float> weights, RandomStream& r) {
  float total = 0.0f;
  for (float w : weights) total += std::max(w, 0.0f);
  // The pick is walked down through the weights. With {0.5, 1.0, 0.6} and a pick of 1.2, the first
  // leaves 0.7 and the second -0.3, so index 1 is returned.
  float pick = r.Range(0.0f, total);
  size_t i = 0;
  for (float w : weights) {
    pick -= std::max(w, 0.0f);
    // The test on w keeps a pick of exactly 0 from choosing a leading entry of zero weight.
    if (pick <= 0.0f && w > 0.0f) return i;
    ++i;
  }
  return weights.size() - 1;
}

// A loop needs the field's whole width: in half of it the road would run over itself.
RoadKind PickShape(float d, Band band, RandomStream& r) {
  // kWhole is 9.2 wide and passes; the half bands (4.2) and the main band of a joined layout (6.2)
  // do not.
  const bool roomForLoop = band.Width() > 8.0f;
  // The weights stand in the order of the cases below. At d = 0.5 in the whole field they are 0.5,
  // 1.0, 0.6 and 0.3, so a harder level trades bends for zigzags and loops.
  switch (Weighted({1.0f - d, 1.0f, 0.2f + 0.8f * d, roomForLoop && d > 0.3f ? 0.6f * d : 0.0f}, r)) {
    case 0: return RoadKind::Bend;
    case 1: return RoadKind::Serpentine;
    case 2: return RoadKind::Zigzag;
    default: return RoadKind::Loop;
  }
}

// Measures straight lines between control points, which is the measure kMinRoadLength is given in.
// Fewer than two points give 0.
float Length(const roads::Points& points) {
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
  return length;
}

// Makes the road again with one more turn until it is long enough. `shape` is passed by reference
// because a bend that falls short is changed to a serpentine for the caller too.
roads::Points ShapedRoad(RoadKind& shape, Band band, float startX, float towerX, float d, RandomStream& r) {
  // Range leaves out its upper bound for ints, so this adds -1, 0 or 1. At d = 0.5 the base is 3 +
  // 2, giving 4 to 6 turns.
  int turns = std::clamp(3 + int(std::lround(3.0f * d)) + r.Range(-1, 2), 2, 7);
  roads::Points points;
  for (;; ++turns) {
    switch (shape) {
      case RoadKind::Bend: points = roads::Bend(band, startX, towerX, r); break;
      case RoadKind::Zigzag: points = roads::Zigzag(band, startX, towerX, turns, r); break;
      case RoadKind::Loop: points = roads::Loop(band, startX, towerX, turns, r); break;
      default: points = roads::Serpentine(band, startX, towerX, turns, r); break;
    }
    // The cap at ten turns makes the loop end whatever length has been reached.
    if (Length(points) >= LevelGenerator::kMinRoadLength || turns >= 10) return points;
    // Bend takes no turn count, so raising `turns` alone would not lengthen it.
    if (shape == RoadKind::Bend) shape = RoadKind::Serpentine;  // a bend this short: wind it more
  }
}

// Splits `total` into parts by the weights, each at least `least`.
std::vector<int> Split(int total, std::vector<float> weights, int least) {
  // The last part takes what is left, so rounding loses nothing: 19 by weights 1 and 0.7 gives 11
  // and 8. The minimum wins over the total, though: 10 in three equal parts with at least 4 each
  // gives 4, 4, 4, which is 12.
  float sum = 0.0f;
  for (float w : weights) sum += w;
  std::vector<int> parts;
  int given = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    const int part = i + 1 == weights.size() ? total - given : int(std::lround(float(total) * weights[i] / sum));
    parts.push_back(std::max(part, least));
    given += parts.back();
  }
  return parts;
}

// Rounds to hundredths. Tower positions and road points both pass through here.
json Vec(glm::vec3 v) {
  auto round = [](float f) { return std::round(f * 100.0f) / 100.0f; };
  return json::array({round(v.x), round(v.y), round(v.z)});
}

std::string Describe(const LevelRecipe& level) {
  int robots = 0;
  for (const RoadRecipe& road : level.roads) robots += road.robots;
  std::string text = "Generated level " + std::to_string(level.number) + " (candidate " +
                     std::to_string(level.candidate) + "): " + LevelGenerator::LayoutName(level.layout) + ", ";
  for (size_t i = 0; i < level.roads.size(); ++i)
    text += std::string(i ? " and " : "") + LevelGenerator::ShapeName(level.roads[i].shape);
  text += "; " + std::to_string(level.colours.size()) + " colours, " + std::to_string(robots) + " robots; ";
  // Health is doubled because a robot reaching the tower costs 0.5: health 1.5 reads as 3 hits.
  for (size_t i = 0; i < level.towers.size(); ++i)
    text += std::string(i ? " and " : "tower hits ") + std::to_string(int(std::lround(level.towers[i].health * 2)));
  return text + (level.breather ? "; a breather" : "") + ".";
}
}  // namespace

float LevelGenerator::Difficulty(int number) {
  // t runs from 0 at level 13 to 1 at level 40, and the smooth curve below takes d from 0.15 to
  // 0.75 with a flat start and end.
  const float t = glm::clamp(float(number - kFirstGenerated) / float(40 - kFirstGenerated), 0.0f, 1.0f);
  float d = 0.15f + 0.6f * t * t * (3.0f - 2.0f * t);
  // On the plateau a slow swell keeps neighbouring levels from feeling the same.
  if (number > 40) d += 0.06f * std::sin(float(number) * 0.7f);
  // Taken off before the clamp, so early breathers land on the floor: level 15 has about 0.16,
  // less 0.25, and ends at 0.05. Level 40 ends at 0.5.
  if (IsBreather(number)) d -= 0.25f;
  return glm::clamp(d, 0.05f, 1.0f);
}

LevelRecipe LevelGenerator::Recipe(int number, int candidate) {
  RandomStream r = StreamFor(number, candidate);
  LevelRecipe level;
  level.number = number;
  level.candidate = candidate;
  level.breather = IsBreather(number);
  const float d = level.difficulty = Difficulty(number);

  // Colours: three from the start, a fourth more often as levels get harder; a breather may have two.
  int colours = d < 0.3f ? 3 : (r.Value() < 0.3f + 0.6f * d ? 4 : 3);
  // The draw comes last in the condition, so it is made only for an easy breather; testing it
  // earlier would shift the stream for other levels.
  if (level.breather && d < 0.25f && r.Value() < 0.5f) colours = 2;
  std::vector<int> order{0, 1, 2, 3};
  // A Fisher-Yates shuffle: each place swaps with itself or an earlier one. Taking the first
  // `colours` entries afterwards gives colours without duplicates.
  for (int i = 3; i > 0; --i) std::swap(order[size_t(i)], order[size_t(r.Range(0, i + 1))]);
  for (int i = 0; i < colours; ++i) level.colours.push_back(kColours[order[size_t(i)]]);

  // The weights must follow the order of RoadLayout, since the index is cast to it. At d = 0.75
  // outside a breather they are 0.45, 0.6, 0.725, 0.675 and 0.45. Breathers get neither crossed
  // nor three roads, and three roads need d of at least 0.45.
  level.layout = static_cast<RoadLayout>(Weighted(
      {1.2f - d, 0.6f, 0.5f + 0.3f * d, level.breather ? 0.0f : 0.3f + 0.5f * d,
       level.breather || d < 0.45f ? 0.0f : 0.6f * d},
      r));

  // The work of the level and how much the towers forgive.
  const float scale = level.breather ? 0.8f : 1.0f;
  // The breather's scale applies to the base but not to the random part. At d = 0.5 a normal level
  // gets 17 to 21 robots, a breather 13 to 17.
  const int robots = std::max(10, int(std::lround(scale * (14.0f + 10.0f * d) + float(r.Range(-2, 3)))));
  const float baseInterval = glm::clamp(3.4f - 1.4f * d + r.Range(-0.25f, 0.25f), 1.6f, 3.8f);
  // Counted in robots reaching a tower, and halved into health below. At d = 0.75 the base is 4,
  // giving 3 to 5.
  const int hits = std::clamp(int(std::lround(6.0f - 3.0f * d)) + r.Range(-1, 2), 2, 8);

  const float side = r.Value() < 0.5f ? -1.0f : 1.0f;  // which side the single tower stands on
  auto road = [&](std::string name, RoadKind shape, roads::Points points, int tower) {
    RoadRecipe out;
    out.name = std::move(name);
    out.shape = shape;
    out.points = std::move(points);
    out.tower = tower;
    level.roads.push_back(std::move(out));
  };
  auto mainRoad = [&](const char* name, Band band, float startX, float towerX, int tower) {
    RoadKind shape = PickShape(d, band, r);
    road(name, shape, ShapedRoad(shape, band, startX, towerX, d, r), tower);
  };
  switch (level.layout) {
    case RoadLayout::Single:
    case RoadLayout::Joined: {
      level.towers.push_back({side * kTowerX, 0.5f * float(hits)});
      if (level.layout == RoadLayout::Single) {
        // The start lies on the side away from the tower, so the road has to cross the field.
        mainRoad("Road", kWhole, -side * r.Range(2.0f, 4.6f), side * kTowerX, 0);
        break;
      }
      // The main road winds down the tower's side of the field; the side road zigzags down a strip along
      // the far edge and crosses over to join it on the tower's approach.
      const Band band = side > 0 ? Band{-1.6f, kWhole.maxX} : Band{kWhole.minX, 1.6f};
      // The strip and the main band leave a gap of 0.8 between them, so the two roads stay apart
      // until the side road crosses over.
      const Band strip = side > 0 ? Band{-4.8f, -2.4f} : Band{2.4f, 4.8f};
      mainRoad("Road", band, band.Mid() + side * r.Range(0.0f, 2.0f), side * kTowerX, 0);
      RoadKind shape = RoadKind::Zigzag;
      roads::Points points = ShapedRoad(shape, strip, strip.Mid(), side * kTowerX, d, r);
      // Recorded as SideRoad although its points are a zigzag's; the wave weights below look for
      // that kind.
      road("SideRoad", RoadKind::SideRoad, std::move(points), 0);
      break;
    }
    case RoadLayout::SideBySide:
    case RoadLayout::ThreeRoads: {
      // The hits are shared out, with the odd one going to the right: 5 becomes 2 and 3. Each
      // tower keeps at least 2, so a total of 2 becomes 4. The left tower is pushed first because
      // roads refer to towers by index, 0 left and 1 right.
      level.towers.push_back({-kTowerX, 0.5f * float(std::max(2, hits / 2))});
      level.towers.push_back({kTowerX, 0.5f * float(std::max(2, hits - hits / 2))});
      // Three roads: the outer two keep to the outer thirds, the third winds down the middle and crosses
      // over to one of the towers at the bottom.
      const bool three = level.layout == RoadLayout::ThreeRoads;
      const Band left = three ? Band{-4.8f, -2.1f} : kLeftHalf, right = three ? Band{2.1f, 4.8f} : kRightHalf;
      mainRoad("RoadLeft", left, r.Range(left.minX, left.maxX), -kTowerX, 0);
      mainRoad("RoadRight", right, r.Range(right.minX, right.maxX), kTowerX, 1);
      if (three) {
        const int tower = r.Range(0, 2);
        RoadKind shape = RoadKind::Zigzag;
        roads::Points mid = ShapedRoad(shape, Band{-1.3f, 1.3f}, 0.0f, tower == 0 ? -kTowerX : kTowerX, d, r);
        road("RoadMid", shape, std::move(mid), tower);
      }
      break;
    }
    case RoadLayout::Crossed: {
      level.towers.push_back({-kTowerX, 0.5f * float(std::max(2, hits / 2))});
      level.towers.push_back({kTowerX, 0.5f * float(std::max(2, hits - hits / 2))});
      const float startX = r.Range(3.0f, 4.6f);
      // The count must stay odd for a road to change sides and meet its mirror image on the way,
      // hence the steps of 2 below.
      int crossings = 2 * r.Range(0, 2) + 1;  // once or three times, more if that is too short
      roads::Points a = roads::Crossing(-startX, kTowerX, crossings, r);
      while (Length(a) < kMinRoadLength && crossings < 9) a = roads::Crossing(-startX, kTowerX, crossings += 2, r);
      // The mirrored copy has to be made before `a` is moved into the other road.
      road("RoadRight", RoadKind::Crossing, roads::Mirrored(a), 0);  // from the right to the left tower
      road("RoadLeft", RoadKind::Crossing, std::move(a), 1);
      break;
    }
  }

  std::vector<float> weights;
  for (const RoadRecipe& each : level.roads) weights.push_back(each.shape == RoadKind::SideRoad ? 0.7f : 1.0f);
  const std::vector<int> waves = Split(robots, weights, 4);
  // Two roads stretch the interval by 1.25 and three by 1.5, as their waves add up: a base of 2.7
  // seconds becomes about 3.4 or 4.05 on each road, before the jitter and the clamp.
  const float spread = 1.0f + 0.25f * float(level.roads.size() - 1);
  for (size_t i = 0; i < level.roads.size(); ++i) {
    level.roads[i].robots = waves[i];
    level.roads[i].interval = std::round(glm::clamp(baseInterval * spread + r.Range(-0.2f, 0.2f), 1.6f, 4.4f) * 10.0f) / 10.0f;
  }
  return level;
}

json LevelGenerator::ToContent(const LevelRecipe& level) {
  json children = json::array();
  for (size_t i = 0; i < level.towers.size(); ++i) {
    // The key is totalhealth because TowerController::Start copies it into health and adds it to
    // the level's shared levelHealth. The keys here and below must match the field names that
    // TowerController registers.
    json controller = {{"type", "TowerController"}, {"totalhealth", level.towers[i].health}};
    if (i == 1) {
      // The scene's second health bar.
      controller["healthbar"] = "/TowerBars/Bar2";
      controller["healthUI"] = "/TowerBars/Bar2/Fill";
      controller["percentage"] = "/TowerBars/Bar2/Number";
    }
    children.push_back({{"template", "Tower"},
                        {"name", "Tower" + std::to_string(i + 1)},
                        {"position", Vec({level.towers[i].x, kGroundY, kTowerZ})},
                        {"components", json::array({controller})}});
  }
  for (const RoadRecipe& road : level.roads) {
    json points = json::array();
    for (const glm::vec3& p : road.points) points.push_back(Vec(p));
    json path = {{"type", "Path"},
                 {"points", points},
                 {"closed", false},
                 {"drawWidth", 0.9},
                 {"drawColor", json::array({0.62, 0.5, 0.36, 1})}};
    // The spawner refers to its road by name, so road names must differ within a level.
    json spawner = {{"type", "BallSpawner"},
                    {"robotTemplates", level.colours},
                    {"track", road.name},
                    {"turuhAnhPos", road.name + "/SpawnPoint"},
                    {"turuhRobotToo", road.robots},
                    {"huleegeedTuruh", road.interval},
                    {"distanceBetweenBalls", 1},
                    {"ehleedTuruh", 5}};
    // The child's name must match the path given in turuhAnhPos. Its position is the path's first
    // point after rounding, so the two agree exactly; the road needs at least one point.
    children.push_back({{"name", road.name},
                        {"components", json::array({path, spawner})},
                        {"children", json::array({{{"name", "SpawnPoint"}, {"position", points.front()}}})}});
  }
  // Levell sits on the root because each tower looks for it among its parents when it starts.
  return {{"name", "Level"},
          {"comment", Describe(level)},
          {"components", json::array({{{"type", "Levell"}, {"confettvfx", "/Confetti"}}})},
          {"children", children}};
}

json LevelGenerator::ForTemplateName(const std::string& name) {
  constexpr std::string_view kPrefix = "Level";
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return nullptr;
  // Digits with no leading zero, at most `most` of them; false for anything else.
  auto number = [](std::string_view text, size_t most, int& out) {
    // The length limit keeps the sum below from overflowing an int: seven digits reach 9999999 at
    // most. Refusing leading zeros rejects "Level013", while a lone "0" still passes for
    // "Level13.0".
    if (text.empty() || text.size() > most || (text[0] == '0' && text.size() > 1)) return false;
    out = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  const std::string_view rest = std::string_view(name).substr(kPrefix.size());
  // Without a dot, substr takes the whole rest. A second dot falls into the candidate's text and
  // fails there as a non-digit.
  const size_t dot = rest.find('.');
  int level = 0, candidate = 0;
  if (!number(rest.substr(0, dot), 7, level) || level < kFirstGenerated) return nullptr;
  if (dot != std::string_view::npos && (!number(rest.substr(dot + 1), 4, candidate) || candidate > kMaxCandidate))
    return nullptr;
  // "Level201" becomes an instance of "Level161" under its own name. An explicit candidate skips
  // this, so "Level201.0" is built from number 201 itself.
  if (dot == std::string_view::npos && Repeated(level) != level)
    return {{"template", TemplateName(Repeated(level))}, {"name", name}};
  return Build(level, candidate);
}

// The phrases carry their article because Describe joins them into a sentence. There is no default
// case, so a compiler that warns about unhandled enumerators will point here when a kind is added.
const char* LevelGenerator::ShapeName(RoadKind shape) {
  switch (shape) {
    case RoadKind::Bend: return "a bend";
    case RoadKind::Serpentine: return "a serpentine";
    case RoadKind::Zigzag: return "a zigzag";
    case RoadKind::Loop: return "a loop";
    case RoadKind::Crossing: return "a crossing road";
    case RoadKind::SideRoad: return "a side road";
  }
  return "a road";
}

const char* LevelGenerator::LayoutName(RoadLayout layout) {
  switch (layout) {
    case RoadLayout::Single: return "one road";
    case RoadLayout::Joined: return "a road with a side road joining it";
    case RoadLayout::SideBySide: return "two roads side by side";
    case RoadLayout::Crossed: return "two roads crossing";
    case RoadLayout::ThreeRoads: return "three roads, the middle one crossing to a tower";
  }
  // Reached only for a value outside the named layouts.
  return "roads";
}

}  // namespace botyard

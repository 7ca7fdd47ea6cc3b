#pragma once
// An engine on the core loop's own small content (managers, panels, a level, a factory of six tiles in one
// row, four robot colours, and in the "hook" scene the finger rig with its hook and rope), with helpers to
// put robots on the grid by letters: "YYBR.." is yellow, yellow, blue, red, then two empty tiles.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "grid/Levell.h"
#include "grid/R_Robot.h"
#include "grid/RobotFactory.h"
#include "grid/T_tile.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace botyard::test {

inline const std::string kCoreLoopContent = BOTYARD_SOURCE_DIR "/tests/headless/CoreLoopContent";
constexpr float kTick = 1.0f / 60.0f;

inline char ColourLetter(PlaceableObjectType t) {
  switch (t) {
    case PlaceableObjectType::yellow_Robot: return 'Y';
    case PlaceableObjectType::blue_Robot: return 'B';
    case PlaceableObjectType::red_Robot: return 'R';
    case PlaceableObjectType::green_Robot: return 'G';
    default: return '.';
  }
}

inline const char* RobotTemplateFor(char letter) {
  switch (letter) {
    case 'Y': return "RobotYellow";
    case 'B': return "RobotBlue";
    case 'R': return "RobotRed";
    case 'G': return "RobotGreen";
    default: return nullptr;
  }
}

class CoreLoopTest : public ::testing::Test {
 protected:
  CoreLoopTest() { Log::SetStderr(false); }
  ~CoreLoopTest() override { Log::SetStderr(true); }

  // Loads the scene; the factory may be resized before the first frame builds its grid.
  void Load(const std::string& scene = "core", int sizeX = 6, int sizeY = 1) {
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    RobotFactory* f = Factory();
    ASSERT_NE(f, nullptr);
    f->gridSizeX = sizeX;
    f->gridSizeY = sizeY;
    // Plenty still to come, so that counting caught or destroyed robots off never wins the level here.
    if (Levell* level = Level()) level->tatahadBelen = 1000;
    Frames(2);  // the grid is built, then the tiles start
  }
  void Frames(int n, float dt = kTick) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  // Runs `seconds` of game time from now.
  void RunFor(double seconds, float dt = kTick) {
    const double until = Time::time + seconds;
    while (Time::time < until - 1e-9) engine.Tick(dt);
  }

  GameManager* Game() const { return GameManager::Instance(); }
  void Play() { Game()->gameState = GameState::Play; }
  GameState State() const { return Game()->gameState; }
  RobotFactory* Factory() const { return RobotFactory::instance.Get(); }
  Levell* Level() const { return Levell::instance.Get(); }
  T_tile* Tile(int x, int y = 0) const { return Factory()->Tile(x, y); }

  SceneObject* MakeRobot(char letter, glm::vec3 at = glm::vec3(0.0f)) {
    const char* name = RobotTemplateFor(letter);
    if (!name) return nullptr;
    return Engine::Clone(engine.GetContent().FindTemplate(name), at, glm::quat(1, 0, 0, 0));
  }
  // Parks robots straight on row `y`, standing on their tiles.
  std::vector<SceneObject*> Fill(const std::string& row, int y = 0) {
    std::vector<SceneObject*> robots;
    for (int x = 0; x < int(row.size()); ++x) {
      T_tile* t = Tile(x, y);
      SceneObject* r = MakeRobot(row[size_t(x)], t->transform().Position());
      robots.push_back(r);
      if (r) t->SetContent(r->GetComponent<R_Robot>()->placeableObjectType, r);
      else t->Clear();
    }
    return robots;
  }
  std::string Row(int y = 0) const {
    std::string s;
    for (int x = 0; x < Factory()->gridSizeX; ++x) s += ColourLetter(Tile(x, y)->placeableObjectType);
    return s;
  }
  // Hands robots to the factory as the hook does at the end of a pull.
  void HandOver(const std::vector<SceneObject*>& robots) {
    for (SceneObject* r : robots) Factory()->WaitingRobots.push_back(r);
    Factory()->PlaceRobotNextToBlockType();
  }
  int CountInfo(const std::string& text) const {
    int n = 0;
    for (auto& [level, line] : logged) n += level == LogLevel::Info && line == text;
    return n;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& [level, line] : logged)
      if (level == LogLevel::Error) out.push_back(line);
    return out;
  }

  std::vector<std::pair<LogLevel, std::string>> logged;
  Subscription sink = Log::AddSink([this](LogLevel l, const std::string& t) { logged.emplace_back(l, t); });
  Engine engine{EngineOptions{.contentFolder = kCoreLoopContent}};
};

}  // namespace botyard::test

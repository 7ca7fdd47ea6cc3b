#pragma once
// The harness on the core loop's own small content (managers, panels, a level, a factory of six tiles in one
// row, four robot colours, and in the "hook" scene the finger rig with its hook and rope), with helpers to
// put robots on the grid by letters: "YYBR.." is yellow, yellow, blue, red, then two empty tiles.
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "grid/Levell.h"
#include "grid/R_Robot.h"
#include "grid/RobotFactory.h"
#include "grid/T_tile.h"
#include "tests/support/Harness.h"

namespace botyard::test {

constexpr float kTick = kFrame;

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

class CoreLoopTest : public HarnessTest {
 protected:
  CoreLoopTest() : HarnessTest({.content = TestContent("headless/CoreLoopContent")}) {}

  // Loads the scene; the factory may be resized before the first frame builds its grid.
  void Load(const std::string& scene = "core", int sizeX = 6, int sizeY = 1) {
    LoadScene(scene);
    if (HasFatalFailure()) return;
    RobotFactory* f = Factory();
    ASSERT_NE(f, nullptr);
    f->gridSizeX = sizeX;
    f->gridSizeY = sizeY;
    // Plenty still to come, so that counting caught or destroyed robots off never wins the level here.
    if (Levell* level = Level()) level->tatahadBelen = 1000;
    Frames(2);  // the grid is built, then the tiles start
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
    return Engine::Clone(FindTemplate(name), at, glm::quat(1, 0, 0, 0));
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
};

}  // namespace botyard::test

#pragma once
// What the autoplayer sees of the play field at one moment: the robots walking their roads and their
// colours, the roads and the towers, which tiles of the factory hold which colour, the hook and the
// launcher. FieldWatch keeps the objects it is read from; Look finds them over the whole scene. Speeds and the game's own plans are not in it: the player works those out by watching.
// What a player learns from a throw or two — how far a drag moves the launcher, how fast and how far the
// hook flies — is read once from the rig's authored values.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "grid/PlaceableObjectType.h"
#include "platform/core/Ref.h"

namespace botyard {

class ControllerFollowFinger;
class Path;
class R_Robot;
class TowerController;

// The objects a look reads, those on active objects in the scene's order (depth first).
struct FieldObjects {
  std::vector<R_Robot*> robots;
  std::vector<Path*> paths;
  std::vector<TowerController*> towers;
  ControllerFollowFinger* rig = nullptr;  // the first enabled one

  // Every one of them in the scene, by a walk over the whole of it.
  void Find();
};

struct SeenRobot {
  uint64_t id = 0;  // the same for as long as the robot lives
  glm::vec3 position{0};
  PlaceableObjectType colour = PlaceableObjectType::yellow_Robot;
  Ref<Path> road;  // the road it walks on
  // At a tower and about to burst: it still stands there, and a hook that takes it now brings back nothing.
  bool dying = false;
};

struct SeenHook {
  bool present = false;
  glm::vec3 position{0};
  bool out = false;  // flying or being pulled back
  int carrying = 0;
  float speed = 0;   // world units per second
  float reach = 0;   // from its rest point to where a throw turns back
};

struct SeenLauncher {
  bool present = false;
  glm::vec3 position{0};  // world
  glm::vec3 forward{0, 0, 1};
  float x = 0;            // across the field, in the space the indicator slides in
  float indicatorX = 0;
  float holderX = 0;      // world x of that space's origin
  float range = 0;        // the indicator stops this far either side
  float unitsPerPixel = 0;  // indicator travel for one pixel of horizontal drag
};

struct FieldView {
  double time = 0;
  bool playing = false;  // the game is in play (not before it, not after the level ended)
  std::vector<SeenRobot> robots;  // walking (or bursting at a tower), not caught
  std::vector<Ref<Path>> roads;
  std::vector<glm::vec3> towers;  // standing ones
  float towerHealth = 0;          // summed, as the health bars show it
  std::vector<PlaceableObjectType> row;  // the factory's receiving row, left to right
  int emptyTiles = 0;                    // over every row
  int tiles = 0;
  SeenHook hook;
  SeenLauncher launcher;

  // A look with the objects found afresh over the whole scene.
  static FieldView Look(double time);
  // A look at these objects, into `view` (its lists are refilled, their room kept).
  static void LookAt(const FieldObjects& objects, double time, FieldView& view);
};

}  // namespace botyard

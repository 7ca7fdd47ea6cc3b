#pragma once
// The robot factory: a grid of tiles on which the robots the hook brings back are parked by colour. Three of
// a colour side by side in row 0 are destroyed one after another, then the gaps close; a full grid loses.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "grid/PlaceableObjectType.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace botyard {

class T_tile;

class RobotFactory : public Component {
 public:
  static constexpr const char* kMatchLog = "match bolson , ustgah ectoi!";
  static inline const glm::vec3 kGrabberPosition{-3.8f, -4.65f, -6.0f};

  static inline Ref<RobotFactory> instance;  // the last factory created

  int32_t gridSizeX = 4;
  int32_t gridSizeY = 4;
  Template tileTemplate;
  Template matchLabel;  // optional: a world text cloned over the middle of each match ("MATCH!")
  // Where the label stands from the middle tile: up the screen, clear of the row and its robots.
  glm::vec3 matchLabelOffset{0.0f, 1.0f, 2.5f};
  Template comboLabel;      // optional: a world text one line above the label, "COMBO x2" from a second match on
  float comboWindow = 3.0f;  // seconds from one match to the next that still count as one combo
  int32_t comboCount = 0;    // matches in the running combo
  // Tile objects by position, column-major: grid[x * gridSizeY + y]. See Tile().
  std::vector<Ref<SceneObject>> grid;
  Ref<SceneObject> grabber;
  float tileDistance = 0.3f;
  std::vector<Ref<SceneObject>> tiles;          // creation order, row by row
  std::vector<Ref<SceneObject>> WaitingRobots;  // handed over by the hook, emptied by every placement pass
  int32_t emptyTileCount = 0;
  Ref<SceneObject> Explosionvfx;
  Ref<SceneObject> uildver;
  int32_t currentX = 0;
  bool allTilesFilled = false;
  bool destingMatch = false;
  int32_t matchCount = 0;

  void OnCreate() override;
  void Start() override;

  void GenerateEmptyGrid();
  void PlaceRobotNextToBlockType();
  void PlaceRobotOnEmptyTile(Ref<SceneObject> robot);
  int32_t ReturnEmptyTilesCount() const;
  std::vector<glm::ivec2> FindTilesWithTileType(PlaceableObjectType type) const;
  void CheckForMatchingTiles(int x, int y, PlaceableObjectType objectType);
  Routine DeleteMatchedShapes(int startX, int y, int matchCount);
  void MoveRemainingShapes();
  void GameOverCheck();
  bool CheckingAllFilled();
  void Lose();
  Routine ShowPanel();

  // The tile component at (x, y); null outside the grid or before it is built.
  T_tile* Tile(int x, int y) const;
  // Robots that arrived while a destruction had left row 0 with gaps and their colour's run reaching the
  // last column; they are parked by a fresh pass once the gaps are closed.
  const std::vector<Ref<SceneObject>>& SetAside() const { return setAside_; }

 private:
  void PlaceNextToColour(SceneObject& robot, PlaceableObjectType colour, const std::vector<glm::ivec2>& same);
  void SetRobotAside(SceneObject& robot);
  void DropPushedOffRobot(T_tile& insertion, const SceneObject& arriving);
  bool IsNewMatch(int startX, int y, int count);
  void AnnounceMatch(int startX, int y, int count);
  glm::vec3 RowMiddle(int y) const;

  std::vector<Ref<SceneObject>> setAside_;
  bool warnedNearlyFull = false;  // the one-free-tile warning has sounded for this time
  std::vector<Ref<SceneObject>> announced_;  // robots of the matches already shown, until they are gone
  double lastMatchTime_ = -1.0;
};

}  // namespace botyard

#pragma once
// Which level the player plays, the clone of it in the scene, and the progress kept in the settings store.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace botyard {

class LevelManager : public Component {
 public:
  std::vector<Template> levels;       // regular levels in playing order
  std::vector<Template> bonusLevels;  // each bonus level is a fresh random pick
  int32_t randomIndex = 0;            // lowest index the random pick may choose past the end of `levels`
  bool hasBonusLevel = false;
  int32_t bonusLevelStep = 3;         // "Session" a multiple of this: a bonus level
  Ref<SceneObject> clonedLevel;

  int GetLevel() const;
  int GetLevelIndex() const;
  int GetSession() const;
  bool IsLevelUp() const;
  void LevelUp(bool state);
  bool CheckBonusLevel();
  int FindLevelIndex();
  int GenerateRandomIndex();
  void SaveLevel();
  void SpawnLevel();
  void SpawnLevelNext();
  bool IsBonusLevel() const { return isBonusLevel; }

  void Start() override;
  void Update() override;

 private:
  // `index` when it lies inside `levels`, else the nearest index that does (reported as bad content).
  int RegularIndex(int index) const;
  bool isBonusLevel = false;
};

}  // namespace botyard

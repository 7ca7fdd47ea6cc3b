#pragma once
// Which level the player plays, the clone of it in the scene, and the progress kept in the settings store.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace botyard {

class LevelManager : public Component {
 public:
  // Tells why a freshly cloned level could never be finished (no level instance, no tower, no spawner), or
  // "" when it can be played. The grid knows what a level holds and the flow sits below it, so the app puts
  // the grid's check (Levell::CheckPlayable) here at start-up; unset, cloned levels are not checked.
  using LevelCheck = std::string (*)(SceneObject& level);
  static inline LevelCheck levelCheck = nullptr;
  // Plays this level template (regular or bonus) instead of the progression's pick: the autoplay report
  // plays every level in turn this way. Empty: the progression decides.
  static inline std::string forcedLevel;

  std::vector<Template> levels;       // regular levels in playing order
  std::vector<Template> bonusLevels;  // each bonus level is a fresh random pick
  int32_t randomIndex = 0;            // lowest index the random pick may choose past the end of `levels`
  bool hasBonusLevel = false;
  int32_t bonusLevelStep = 3;         // "Session" a multiple of this: a bonus level
  // A level that cannot be played is reported and another one played. Off only in scenes whose stand-in
  // levels are not meant to be played to their end (fixtures that test the screens or the progression).
  bool checkPlayable = true;
  // Past the end of `levels`, the level template named this followed by the level number ("Level": Level13,
  // Level14 ... baked into the content or made by the level generator) is played when the content has one;
  // empty, or no such template: the random pick.
  std::string numberedLevels;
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
  // The level in the scene is a won level played again for stars: winning it changes no progress.
  bool IsReplay() const { return isReplay; }
  // The number the player sees for the level in the scene: a replayed level's own, else "Level".
  int ShownLevel() const;
  // Asks the next load for the level now in the scene again, as what it is (a replay stays a replay).
  void AskAgain() const;
  // The template played as regular level `number` (1 …): from `levels`, else `numberedLevels` and the number
  // (which the content may not have: that level is then a random pick); "" when there is no such name.
  std::string LevelNameFor(int number) const;
  // The template of the level now in the scene, or "" when none was cloned.
  const std::string& SpawnedName() const { return spawnedName; }
  // The number of the level now in the scene, as the player counts levels: the stored "Level" on the main
  // path (a bonus level counts as the regular level waiting behind it), or the number a named level has in
  // `levels` or after `numberedLevels` ("Level137" is 137).
  int PlayedLevel() const { return playedLevel; }

  void Start() override;
  void Update() override;

 private:
  // `index` when it lies inside `levels`, else the nearest index that does (reported as bad content).
  int RegularIndex(int index) const;
  // Clones the template when it is a level that can be played; a bad one is reported, not kept.
  SceneObject* ClonePlayable(const Template& level);
  // `first`, or the regular levels after it in turn when it cannot be played.
  void SpawnFirstPlayable(const Template& first, int regularIndex);
  // The number a level named `name` has: its place in `levels`, or the digits after `numberedLevels`; the
  // stored "Level" for any other.
  int NumberOf(const std::string& name) const;
  bool isBonusLevel = false;
  bool isReplay = false;
  int replayNumber = 0;
  std::string spawnedName;
  int playedLevel = 1;
};

}  // namespace botyard

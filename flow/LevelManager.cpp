#include "flow/LevelManager.h"

#include <limits>
#include <string>

#include "flow/NextLoad.h"
#include "platform/core/Application.h"
#include "platform/core/Content.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/TemplateAsset.h"

namespace botyard {

namespace {
constexpr const char* kLevelKey = "Level";
constexpr const char* kLevelIndexKey = "LevelIndex";
constexpr const char* kSessionKey = "Session";
constexpr const char* kLevelUpKey = "LevelUp";
}  // namespace

BOTYARD_COMPONENT(LevelManager) {
  t.Field("levels", &LevelManager::levels);
  t.Field("bonusLevels", &LevelManager::bonusLevels);
  t.Field("randomIndex", &LevelManager::randomIndex);
  t.Field("hasBonusLevel", &LevelManager::hasBonusLevel);
  t.Field("bonusLevelStep", &LevelManager::bonusLevelStep);
  t.Field("checkPlayable", &LevelManager::checkPlayable);
  t.Field("numberedLevels", &LevelManager::numberedLevels);
}

namespace {
// A stored count below its first value (a level 0, a session -5) is not progress anyone made: it is reported
// and the first value stored in its place, so the SDK and the screens never hear of it.
int AtLeast(const char* key, int def, int lowest) {
  const int v = Settings::GetInt(key, def);
  if (v >= lowest) return v;
  Log::Error("LevelManager: stored \"" + std::string(key) + "\" " + std::to_string(v) + " makes no sense; using " +
             std::to_string(lowest));
  Settings::SetInt(key, lowest);
  return lowest;
}

// One more, staying at the end of the 32-bit range instead of wrapping.
int32_t Next(int32_t v) { return v == std::numeric_limits<int32_t>::max() ? v : v + 1; }
}  // namespace

int LevelManager::GetLevel() const { return AtLeast(kLevelKey, 1, 1); }
int LevelManager::GetLevelIndex() const { return AtLeast(kLevelIndexKey, 0, 0); }
int LevelManager::GetSession() const { return AtLeast(kSessionKey, 1, 1); }
bool LevelManager::IsLevelUp() const { return Settings::GetInt(kLevelUpKey, 0) == 1; }
void LevelManager::LevelUp(bool state) { Settings::SetInt(kLevelUpKey, state ? 1 : 0); }

bool LevelManager::CheckBonusLevel() {
  // A step below 1 has no multiples to speak of (and 0 would divide by zero): no level is a bonus level.
  if (hasBonusLevel && bonusLevelStep < 1) {
    Log::Error("LevelManager: bonusLevelStep " + std::to_string(bonusLevelStep) +
               " is below 1; playing regular levels only");
    isBonusLevel = false;
    return isBonusLevel;
  }
  isBonusLevel = hasBonusLevel && GetSession() % bonusLevelStep == 0;
  return isBonusLevel;
}

int LevelManager::FindLevelIndex() {
  if (isBonusLevel) return Random::Range(0, int(bonusLevels.size()));
  return GetLevelIndex();
}

int LevelManager::GenerateRandomIndex() {
  const int count = int(levels.size());
  if (count == 0) return 0;
  const int low = randomIndex < 0 ? 0 : randomIndex;
  // With fewer than two candidates the redraw could never end: take the one level there is (or the last
  // level when randomIndex points past the list) and say so, since the content breaks the rule.
  if (count - low < 2) {
    int only = low < count ? low : count - 1;
    Log::Error("LevelManager: fewer than two levels from randomIndex " + std::to_string(randomIndex) +
               " to the end of " + std::to_string(count) + " levels; replaying level index " +
               std::to_string(only));
    return only;
  }
  const int last = GetLevelIndex();
  int pick = Random::Range(low, count);
  while (pick == last) pick = Random::Range(low, count);
  return pick;
}

void LevelManager::SaveLevel() {
  // A level replayed for stars was won before: the progression already counts it.
  if (isReplay) return;
  if (!isBonusLevel) {
    Settings::SetInt(kLevelKey, Next(GetLevel()));
    if (GetLevel() > int(levels.size()))
      Settings::SetInt(kLevelIndexKey, GenerateRandomIndex());
    else
      Settings::SetInt(kLevelIndexKey, Next(GetLevelIndex()));
  }
  Settings::SetInt(kSessionKey, Next(GetSession()));
  Settings::SetInt(kLevelUpKey, 1);
  DataFolder::ProgressStored();
}

int LevelManager::RegularIndex(int index) const {
  const int count = int(levels.size());
  if (index >= 0 && index < count) return index;
  // A stored index from older content (a shorter list now) or a bad write: keep the player on the nearest
  // level that exists rather than read outside the list.
  int nearest = index < 0 ? 0 : count - 1;
  Log::Error("LevelManager: level index " + std::to_string(index) + " is outside the " + std::to_string(count) +
             " levels; playing level index " + std::to_string(nearest));
  return nearest;
}

SceneObject* LevelManager::ClonePlayable(const Template& level) {
  const std::string name = level ? level.Name() : std::string("(missing)");
  SceneObject* clone = level ? Engine::Clone(level, glm::vec3(0.0f), glm::identity<glm::quat>(), nullptr) : nullptr;
  std::string why = !clone ? "the template could not be built"
                    : checkPlayable && levelCheck ? levelCheck(*clone)
                                                  : std::string();
  if (why.empty()) {
    spawnedName = name;
    return clone;
  }
  const std::string file = level && level.Asset() ? level.Asset()->file : std::string("?");
  Log::Error("content: [" + file + "] level \"" + name + "\" cannot be played: " + why);
  if (clone) {
    // Switched off at once, so nothing of it starts before it is gone at the end of the frame.
    clone->SetActive(false);
    Engine::Destroy(clone);
  }
  return nullptr;
}

void LevelManager::SpawnFirstPlayable(const Template& first, int regularIndex) {
  clonedLevel = ClonePlayable(first);
  // A level that can never end would hold the player for ever: play the next regular level that can be
  // played instead.
  const int count = int(levels.size());
  for (int step = 1; !clonedLevel && step <= count; ++step) {
    const int index = ((regularIndex + step) % count + count) % count;
    if (&levels[size_t(index)] == &first) continue;
    clonedLevel = ClonePlayable(levels[size_t(index)]);
    if (clonedLevel) {
      isBonusLevel = false;
      Log::Error("LevelManager: playing level index " + std::to_string(index) + " instead");
    }
  }
  if (!clonedLevel) {
    Log::Error("LevelManager: no level in the list can be played");
    Application::OnCannotPlay.Raise("no level of the game can be played (the content's errors above say why)");
  }
}

int LevelManager::NumberOf(const std::string& name) const {
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].Name() == name) return int(i) + 1;
  if (!numberedLevels.empty() && name.compare(0, numberedLevels.size(), numberedLevels) == 0) {
    // Digits up to the end or a candidate's ".C"; at most nine of them, so the number fits.
    const size_t first = numberedLevels.size();
    size_t end = first;
    while (end < name.size() && end - first < 9 && name[end] >= '0' && name[end] <= '9') ++end;
    if (end > first && (end == name.size() || name[end] == '.')) {
      const int number = std::stoi(name.substr(first, end - first));
      if (number >= 1) return number;
    }
  }
  return GetLevel();
}

void LevelManager::SpawnLevel() {
  // A level asked for again (the pause panel's RESTART) is played as the one the command line names.
  const NextLoad::Level again = NextLoad::Get().TakeLevel();
  const std::string& named = forcedLevel.empty() ? again.name : forcedLevel;
  playedLevel = GetLevel();
  if (forcedLevel.empty() && again.replay) {
    isReplay = true;
    replayNumber = again.number;
  }
  if (!named.empty()) {
    for (const auto* list : {&levels, &bonusLevels})
      for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].Name() == named) {
          isBonusLevel = list == &bonusLevels;
          if (!isBonusLevel) playedLevel = int(i) + 1;
          SpawnFirstPlayable((*list)[i], isBonusLevel ? -1 : int(i));
          return;
        }
    // A level of the content that no list names (a generated one): played as a regular level.
    if (Engine* engine = Engine::Current(); engine && engine->GetContent().HasTemplate(named)) {
      const Template level = engine->GetContent().FindTemplate(named);
      isBonusLevel = false;
      playedLevel = NumberOf(named);
      SpawnFirstPlayable(level, -1);
      return;
    }
    Log::Error("LevelManager: no level named \"" + named + "\"; the progression picks one");
    isReplay = false;
    replayNumber = 0;
  }
  if (levels.empty()) return;
  const Template* chosen = nullptr;
  if (hasBonusLevel && CheckBonusLevel()) {
    if (bonusLevels.empty()) {
      Log::Error("LevelManager: hasBonusLevel is set but bonusLevels is empty; playing a regular level");
      isBonusLevel = false;
    } else {
      chosen = &bonusLevels[size_t(FindLevelIndex())];
    }
  } else {
    isBonusLevel = false;
  }
  if (chosen) {
    SpawnFirstPlayable(*chosen, RegularIndex(GetLevelIndex()) - 1);
    return;
  }
  // Past the end of the list, a level of the content named after its number comes before the random pick.
  if (const int number = GetLevel(); !numberedLevels.empty() && number > int(levels.size())) {
    const std::string name = numberedLevels + std::to_string(number);
    if (Engine* engine = Engine::Current(); engine && engine->GetContent().HasTemplate(name)) {
      const Template level = engine->GetContent().FindTemplate(name);
      SpawnFirstPlayable(level, RegularIndex(GetLevelIndex()));
      return;
    }
  }
  const int index = RegularIndex(FindLevelIndex());
  SpawnFirstPlayable(levels[size_t(index)], index);
}

void LevelManager::SpawnLevelNext() {
  if (levels.empty()) return;
  if (SceneObject* old = clonedLevel.Get()) Engine::Destroy(old);
  SaveLevel();
  playedLevel = GetLevel();
  isReplay = false;
  replayNumber = 0;
  // The shortcut always brings a regular level: after a bonus level that is the regular level that was
  // waiting, so the flag follows what is now in the scene instead of drawing a bonus index for `levels`.
  isBonusLevel = false;
  const int index = RegularIndex(FindLevelIndex());
  SpawnFirstPlayable(levels[size_t(index)], index);
}

int LevelManager::ShownLevel() const { return isReplay && replayNumber > 0 ? replayNumber : GetLevel(); }

void LevelManager::AskAgain() const {
  if (spawnedName.empty()) return;
  if (isReplay)
    NextLoad::Get().AskReplay(spawnedName, replayNumber);
  else
    NextLoad::Get().AskLevel(spawnedName);
}

std::string LevelManager::LevelNameFor(int number) const {
  if (number < 1) return {};
  if (number <= int(levels.size())) return levels[size_t(number - 1)].Name();
  // Named without asking the content whether it has it: past the baked levels, the answer is the level
  // generator's, far too slow for every disc of the level map.
  return numberedLevels.empty() ? std::string() : numberedLevels + std::to_string(number);
}

void LevelManager::Start() { SpawnLevel(); }

void LevelManager::Update() {
  if (Input::KeyWentDown(Key::N)) SpawnLevelNext();
}

}  // namespace botyard

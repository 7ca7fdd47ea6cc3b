#include "flow/LevelManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(LevelManager) {}

// Placeholder bodies so the tree links; the behaviour follows.
int LevelManager::GetLevel() const { return 1; }
int LevelManager::GetLevelIndex() const { return 0; }
int LevelManager::GetSession() const { return 1; }
bool LevelManager::IsLevelUp() const { return false; }
void LevelManager::LevelUp(bool) {}
bool LevelManager::CheckBonusLevel() { return false; }
int LevelManager::FindLevelIndex() { return 0; }
int LevelManager::GenerateRandomIndex() { return 0; }
void LevelManager::SaveLevel() {}
void LevelManager::SpawnLevel() {}
void LevelManager::SpawnLevelNext() {}
void LevelManager::Start() {}
void LevelManager::Update() {}

}  // namespace botyard

#include "flow/GameManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(GameManager) {}

// Placeholder bodies so the tree links; the behaviour follows.
void GameManager::OnCreate() {}
void GameManager::Start() {}
void GameManager::SetState(GameState state) { gameState = state; }
void GameManager::Replay() {}

}  // namespace botyard

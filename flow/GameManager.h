#pragma once
// The one game-wide state value and the access point to the five manager components that share its object.
#include "flow/GameState.h"
#include "flow/LossCause.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace botyard {

class PanelManager;
class LevelManager;
class CoinManager;
class TapticManager;
class FileManager;

class GameManager : public Component {
 public:
  // The registered manager; a second live one refuses to register and removes its own object.
  static inline Ref<GameManager> instance;
  static GameManager* Instance() { return instance.Get(); }
  // The live game's coin manager, or null when there is no game.
  static CoinManager* Coins();

  // Raised by each wave as play begins, with the game seconds until its first robot is released: the
  // screens time the start beat on it without knowing the robots.
  static inline Event<float> FirstReleaseIn;

  GameState gameState = GameState::Start;
  // Why this scene's level was lost; None until it is. Each scene load starts anew with its own manager.
  LossCause lossCause = LossCause::None;
  // Siblings on this manager's own object, looked up on creation (never authored).
  Ref<PanelManager> panelManager;
  Ref<LevelManager> levelManager;
  Ref<CoinManager> coinManager;
  Ref<TapticManager> tapticManager;
  Ref<FileManager> fileManager;

  void OnCreate() override;
  void Start() override;

  bool CheckState(GameState state) const { return gameState == state; }
  // Replay is never stored: asking for it reloads the game scene.
  void SetState(GameState state);
  void Replay();
  // The first cause stands: a robot still reaching the tower after the factory filled up does not rewrite
  // what the game-over panel already says.
  void RecordLoss(LossCause cause) {
    if (lossCause == LossCause::None) lossCause = cause;
  }
};

}  // namespace botyard

#include "flow/GameManager.h"

#include "flow/CoinManager.h"
#include "flow/FileManager.h"
#include "flow/LevelManager.h"
#include "flow/NextLoad.h"
#include "flow/PanelSwitch.h"
#include "flow/TapticManager.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

namespace {
constexpr int kTargetFrameRate = 60;
}  // namespace

BOTYARD_COMPONENT(GameManager) {
  t.State("gameState", &GameManager::gameState);
  t.State("lossCause", &GameManager::lossCause);
}

void GameManager::OnCreate() {
  Input::multiTouchEnabled = false;

  // A manager left over from an unloaded scene reads as null here, so a reload registers its new one.
  if (GameManager* live = instance.Get(); live && live != this) {
    // Switched off first so that its siblings never start (no second level, no second key handler)
    // before the destruction takes effect at the end of the frame.
    gameObject()->SetActive(false);
    Engine::Destroy(gameObject());
    return;
  }
  instance = this;

  // The panel manager sits above the flow: it is reached through the switch it implements.
  PanelSwitch* panels = GetComponent<PanelSwitch>();
  panelManager = panels ? panels->Manager() : nullptr;
  levelManager = GetComponent<LevelManager>();
  coinManager = GetComponent<CoinManager>();
  tapticManager = GetComponent<TapticManager>();
  fileManager = GetComponent<FileManager>();

  // A player who has completed a level goes straight into play; the panels swap when the routines resume.
  // Asked for the home panel, the level waits behind it for its play control, as on a first visit.
  LevelManager* lm = levelManager.Get();
  const bool home = NextLoad::Get().TakeHome();
  if (lm && lm->IsLevelUp() && !home) {
    if (panels) panels->ChangeState(Panels::HomePanel, false, 0.0f);
    gameState = GameState::Play;
    if (panels) panels->ChangeState(Panels::HUDPanel, true, 0.0f);
  }
}

CoinManager* GameManager::Coins() {
  GameManager* gm = Instance();
  return gm ? gm->coinManager.Get() : nullptr;
}

void GameManager::Start() { Time::targetFrameRate = kTargetFrameRate; }

void GameManager::SetState(GameState state) {
  if (state == GameState::Replay) {
    Replay();
    return;
  }
  gameState = state;
}

void GameManager::Replay() { Scenes::Load(Scenes::ActiveName()); }

}  // namespace botyard

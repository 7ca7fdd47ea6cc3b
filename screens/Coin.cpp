/*
 * Clones the gem template under the wallet's GUI rect on each enable and places it over this
 * object's spot on the screen. SpawnCoin does the cloning, ScreenPos the conversion to canvas
 * units; counting the coin is left to the clone.
 */
#include "screens/Coin.h"

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

namespace botyard {

BOTYARD_COMPONENT(Coin) {
  t.Field("uiGem", &Coin::uiGem);
}

void Coin::OnEnable() { SpawnCoin(transform().Position()); }

void Coin::SpawnCoin(const glm::vec3& p) {
  CoinManager* cm = GameManager::Coins();
  UiRect* gui = cm ? cm->GUI.Get() : nullptr;
  if (!gui || !uiGem) return;  // no wallet in this scene: nothing to fly to
  SceneObject* gem = Engine::Clone(uiGem);
  if (!gem) return;
  gem->SetParent(gui->gameObject(), true);
  const glm::vec3 ui = ScreenPos(p);
  if (UiRect* rect = gem->GetComponent<UiRect>()) rect->SetAnchoredPosition({ui.x, ui.y});
  else Log::Error("content: gem template \"" + uiGem.Name() + "\" has no UiRect");
  // Set after the parenting, so the clone ends up unturned, unscaled and at depth 0 whatever it
  // brought along.
  gem->transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  gem->transform.localScale = glm::vec3(1.0f);
  gem->transform.localPosition.z = 0.0f;
}

glm::vec3 Coin::ScreenPos(const glm::vec3& worldPos) {
  CoinManager* cm = GameManager::Coins();
  UiRect* canvas = cm ? cm->canvas.Get() : nullptr;
  Camera* camera = Camera::Main();
  if (!canvas || !camera) return glm::vec3(0.0f);
  const glm::vec3 s = camera->WorldToScreenPoint(worldPos);
  const glm::vec2 size = canvas->Size();
  const glm::vec2 pixels(float(camera->PixelWidth()), float(camera->PixelHeight()));
  const glm::vec2 delta = canvas->sizeDelta;
  // Pixels become canvas units, then half of sizeDelta is taken off: with 1080 for both size and
  // sizeDelta over 540 pixels, pixel 405 gives 405 * 1080 / 540 - 540 = 270.
  return {s.x * size.x / pixels.x - delta.x * 0.5f, s.y * size.y / pixels.y - delta.y * 0.5f, 0.0f};
}

}  // namespace botyard

/*
 * Finds a button that moves the game on and taps it through the shared PointerHand. Step is meant
 * to be called repeatedly: it first notes which button is showing, presses once the same path has
 * been found for kReading seconds, and lifts on a later call. seen_ and liftAt_ carry that
 * progress between calls.
 */
#include "autoplay/ScreenTapper.h"

#include <algorithm>

#include "chests/ChestUI.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"

namespace botyard {

namespace {
const char* const kGoOn[] = {"PlayButton", "ClaimButton", "ReplayButton", "NoThanks"};

// A chest of the chest room ("Chest0" ... ), opened with a key while keys last.
bool IsChest(const std::string& name) {
  // The size test matters: all_of is true for no characters, so plain "Chest" would pass.
  return name.size() > 5 && name.compare(0, 5, "Chest") == 0 &&
         std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The point to press a go-on button at, when one can be pressed there.
bool FindButton(std::string& path, glm::vec2& at) {
  for (UiButton* button : Engine::FindObjectsOfType<UiButton>()) {
    SceneObject* o = button->gameObject();
    if (IsChest(o->name)) {
      const ChestUI* chest = o->GetComponent<ChestUI>();
      if (chest && chest->IsOpenned()) continue;  // it shows its prize: nothing more to open there
    } else if (std::none_of(std::begin(kGoOn), std::end(kGoOn), [&](const char* n) { return o->name == n; })) {
      continue;
    }
    const UiRect* rect = o->GetComponent<UiRect>();
    const Canvas* canvas = o->GetComponentInParent<Canvas>();
    if (!rect || !canvas || !canvas->IsLive()) continue;
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    const glm::vec2 centre = 0.25f * glm::vec2(corners[0] + corners[1] + corners[2] + corners[3]);
    const glm::vec2 pixels = canvas->CanvasToScreen(centre);
    // The canvas must report this very button at its centre; otherwise the search moves on to the
    // next one.
    if (canvas->ButtonAt(pixels) != button) continue;
    path = o->Path();
    at = pixels;
    return true;
  }
  return false;
}
}  // namespace

bool ScreenTapper::Step(double time, PointerHand& hand, AutoplayRandom& random) {
  if (hand.Down()) {
    // liftAt_ is negative unless the press was made here, so a finger put down elsewhere is not
    // lifted.
    if (liftAt_ >= 0 && time >= liftAt_ && hand.CanRelease(time)) {
      hand.Release(time);
      liftAt_ = -1;
      // Even the same button must now be looked at for the full reading time again.
      seen_.clear();
    }
    return true;
  }
  std::string path;
  glm::vec2 at;
  if (!FindButton(path, at)) {
    seen_.clear();
    return false;
  }
  if (path != seen_) {
    seen_ = path;
    seenAt_ = time;
  }
  if (time - seenAt_ < kReading) return false;
  hand.Press(at + glm::vec2(random.Range(-6.0f, 6.0f), random.Range(-6.0f, 6.0f)), time);
  liftAt_ = time + kTap;
  return true;
}

}  // namespace botyard

/*
 * Finds a usable go-on button and taps it over several calls to Step: the first sighting starts a
 * reading wait, then comes a press, then a release once the finger has rested. The path of the
 * button looked at carries over between calls, and another path or a screen without a button
 * starts the wait again. The button list is cached, and rebuilt when the scene stamp changes or a
 * listed button is gone.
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
  // The length check keeps a bare "Chest" out, because all_of over no characters is true.
  return name.size() > 5 && name.compare(0, 5, "Chest") == 0 &&
         std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool GoesOn(const SceneObject& o) {
  return IsChest(o.name) || std::any_of(std::begin(kGoOn), std::end(kGoOn), [&](const char* n) { return o.name == n; });
}
}  // namespace

bool ScreenTapper::FindButton(std::string& path, glm::vec2& at) {
  const SceneStamp now = SceneStamp::Now();
  bool stale = !found_ || !(now == stamp_);
  // One destroyed button is enough to rebuild the list, which lets the loop below use ref.Get()
  // without a null check.
  for (const Ref<UiButton>& b : buttons_) stale = stale || !b;
  if (stale) {
    // Inactive ones too: the screens are switched on and off, not made anew.
    buttons_.clear();
    for (UiButton* button : Engine::FindObjectsOfType<UiButton>(true))
      if (GoesOn(*button->gameObject())) buttons_.emplace_back(button);
    stamp_ = now;
    found_ = true;
  }
  for (const Ref<UiButton>& ref : buttons_) {
    UiButton* button = ref.Get();
    SceneObject* o = button->gameObject();
    if (!o->activeInHierarchy()) continue;
    if (IsChest(o->name)) {
      const ChestUI* chest = o->GetComponent<ChestUI>();
      if (chest && chest->IsOpenned()) continue;  // it shows its prize: nothing more to open there
    }
    const UiRect* rect = o->GetComponent<UiRect>();
    const Canvas* canvas = o->GetComponentInParent<Canvas>();
    if (!rect || !canvas || !canvas->IsLive()) continue;
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    const glm::vec2 centre = 0.25f * glm::vec2(corners[0] + corners[1] + corners[2] + corners[3]);
    const glm::vec2 pixels = canvas->CanvasToScreen(centre);
    // Something else may lie over the centre and would take the press, so the canvas has to name
    // this very button there.
    if (canvas->ButtonAt(pixels) != button) continue;
    path = o->Path();
    at = pixels;
    return true;
  }
  return false;
}

bool ScreenTapper::Step(double time, PointerHand& hand, RandomStream& random) {
  if (hand.Down()) {
    if (liftAt_ >= 0 && time >= liftAt_ && hand.CanRelease(time)) {
      hand.Release(time);
      liftAt_ = -1;
      // Forgetting the button makes even the same one wait the full kReading before its next tap.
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
  hand.Press(at + glm::vec2(random.RangeSingle(-6.0f, 6.0f), random.RangeSingle(-6.0f, 6.0f)), time);
  liftAt_ = time + kTap;
  return true;
}

}  // namespace botyard

/*
 * Fits a reference resolution to the screen and turns pointer presses and releases into button
 * clicks. Update lays the root out first, because hit testing compares canvas points with rects
 * that must match the current screen. A press is remembered in pressed_ and becomes a click only
 * if the release finds the same button, still usable. Hit testing walks the object tree in draw
 * order and a press is also checked against the canvases above, so what is drawn on top wins.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace botyard {

BOTYARD_COMPONENT(Canvas) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("sortOrder", &Canvas::sortOrder);
}

namespace {

bool UsableButton(const UiButton* b) {
  return b && b->enabled() && b->interactable && CanvasGroup::EffectiveInteractable(b->gameObject());
}

bool HasRaycastTarget(const SceneObject& o) {
  for (UiImage* i : o.GetComponents<UiImage>())
    if (i->enabled() && i->raycastTarget) return true;
  for (UiText* t : o.GetComponents<UiText>())
    if (t->enabled() && t->raycastTarget) return true;
  return false;
}

// Gathers every placed rect below o, at any depth, with its anchored position. The object o itself
// is left out, so Layout does not restore the root it is resizing.
void CollectPlaced(const SceneObject& o, std::vector<std::pair<UiRect*, glm::vec2>>& out) {
  for (auto& child : o.Children()) {
    if (UiRect* r = child->GetComponent<UiRect>(); r && r->Placed()) out.emplace_back(r, r->AnchoredPosition());
    CollectPlaced(*child, out);
  }
}

}  // namespace

void Canvas::OnCreate() {
  if (!GetComponent<UiRect>()) gameObject()->AddComponent<UiRect>();
  Layout();
}

void Canvas::OnDisable() {
  // Disabling in mid-press lets the button go without a click; with pressed_ empty, a later
  // release finds nothing to click.
  if (UiButton* b = pressed_.Get()) b->SetPressed(false);
  pressed_.Reset();
}

float Canvas::ScaleFactor() const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // The smaller ratio wins. A 1080×2400 screen with a 1080×1920 reference gives min(1, 1.25) = 1,
  // so the canvas becomes 1080×2400 units: the spare room adds canvas units instead of stretching
  // them.
  float s = std::min(float(Screen::width) / referenceResolution.x, float(Screen::height) / referenceResolution.y);
  return s > 0.0f ? s : 1.0f;  // a minimised window has no size to fit
}

float Canvas::Width() const { return float(Screen::width) / ScaleFactor(); }
float Canvas::Height() const { return float(Screen::height) / ScaleFactor(); }

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& pixels) const { return pixels / ScaleFactor(); }
glm::vec2 Canvas::CanvasToScreen(const glm::vec2& canvasPoint) const { return canvasPoint * ScaleFactor(); }

void Canvas::Layout() {
  UiRect* root = GetComponent<UiRect>();
  if (!root) return;
  const glm::vec2 size(Width(), Height());
  if (root->sizeDelta != size || root->pivot != glm::vec2(0.5f)) {
    std::vector<std::pair<UiRect*, glm::vec2>> keep;
    // The anchored positions have to be read before the root changes and written back after it;
    // read later, they would be measured against the new size.
    CollectPlaced(*gameObject(), keep);
    root->sizeDelta = size;
    root->pivot = glm::vec2(0.5f);
    for (auto& [rect, anchored] : keep) rect->SetAnchoredPosition(anchored);
  }
  Transform& t = transform();
  t.localPosition = glm::vec3(size * 0.5f, 0.0f);
  t.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  t.localScale = glm::vec3(1.0f);
}

Canvas::Hit Canvas::HitTest(const glm::vec2& p) const {
  Hit last;
  // Depth first in draw order, so the last element under the point is the one drawn on top.
  auto visit = [&](auto&& self, const SceneObject& o, bool blocks) -> void {
    if (!o.activeInHierarchy()) return;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
      if (g->enabled()) blocks = blocks && g->blocksRaycasts;
    if (!blocks) return;  // the pointer passes through this whole subtree
    if (UiRect* rect = o.GetComponent<UiRect>(); rect && rect->ContainsWorldPoint(p)) {
      UiButton* own = o.GetComponent<UiButton>();
      // A disabled button counts as absent, so a raycast target on its object may press a button
      // further up. One that is enabled but locked stays in own and takes the pointer without
      // passing the press outwards.
      if (own && !own->enabled()) own = nullptr;
      if (UsableButton(own)) {
        last = {own, true};
      } else if (HasRaycastTarget(o)) {
        // A raycast target inside a button (its label, its icon) presses that button.
        UiButton* outer = own ? nullptr : (o.Parent() ? o.Parent()->GetComponentInParent<UiButton>() : nullptr);
        // This replaces an earlier hit even when the button is null: an image drawn over a button
        // takes the pointer and hides it.
        last = {UsableButton(outer) ? outer : nullptr, true};
      }
    }
    for (auto& child : o.Children()) self(self, *child, blocks);
  };
  visit(visit, *gameObject(), true);
  return last;
}

UiButton* Canvas::ButtonAt(const glm::vec2& pixels) const { return HitTest(ScreenToCanvas(pixels)).button; }

bool Canvas::TakesPointerAt(const glm::vec2& pixels) const { return HitTest(ScreenToCanvas(pixels)).taken; }

bool Canvas::AnyTakesPointerAt(const glm::vec2& pixels) {
  for (Canvas* c : InDrawOrder())
    if (c->TakesPointerAt(pixels)) return true;
  return false;
}

void Canvas::Update() {
  Layout();
  const glm::vec2 pointer(Input::PointerPosition());
  if (Input::PointerWentDown()) {
    // A press still open from before is let go first, so this canvas holds at most one pressed
    // button.
    if (UiButton* old = pressed_.Get()) old->SetPressed(false);
    pressed_.Reset();
    UiButton* b = ButtonAt(pointer);
    if (b) {
      // A canvas drawn above this one that takes the pointer here hides the button.
      std::vector<Canvas*> order = InDrawOrder();
      auto self = std::find(order.begin(), order.end(), this);
      // If this canvas is not in the list, the loop starts at the end and checks nothing.
      for (auto it = self == order.end() ? order.end() : self + 1; it != order.end(); ++it)
        if ((*it)->TakesPointerAt(pointer)) b = nullptr;
    }
    if (b) {
      pressed_ = Ref<UiButton>(b);
      b->SetPressed(true);
    }
  }
  if (Input::PointerWentUp()) {
    UiButton* b = pressed_.Get();
    // Emptied before Click runs, so code called by the click does not meet a press that is still
    // open.
    pressed_.Reset();
    if (b) {
      b->SetPressed(false);
      // Released elsewhere, or locked meanwhile: no click.
      if (ButtonAt(pointer) == b) b->Click();
    }
  }
}

Canvas* Canvas::Main() { return Engine::FindObjectOfType<Canvas>(); }

std::vector<Canvas*> Canvas::InDrawOrder() {
  std::vector<Canvas*> all;
  if (!Engine::Current()) return all;
  for (Canvas* c : Engine::FindObjectsOfType<Canvas>())
    if (c->IsLive()) all.push_back(c);
  std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return all;
}

}  // namespace botyard

/*
 * Flattens the object trees of the canvases into a list of draw items, where a later item belongs
 * above an earlier one. A recursive visit carries the group alpha down, copies the values of each
 * visible image and text, and transforms their corners by the object's matrix. Each item's source
 * is a plain pointer to the component, so it is good only while that component lives.
 */
#include "platform/ui/UiDrawOrder.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace botyard {

namespace {

// The fill method counts only for the Filled type; other types report None whatever it holds.
UiDrawFill FillOf(const UiImage& image) {
  if (image.imageType != ImageType::Filled) return UiDrawFill::None;
  switch (image.fillMethod) {
    case FillMethod::Horizontal: return UiDrawFill::Horizontal;
    case FillMethod::Vertical: return UiDrawFill::Vertical;
    case FillMethod::Radial360: return UiDrawFill::Radial360;
  }
  return UiDrawFill::None;
}

// The largest area of the sprite's aspect that fits the rect, centred in it.
UiRectArea FitAspect(const UiRectArea& r, glm::vec2 native) {
  // An empty sprite or rect keeps the rect as it is, which also avoids dividing by zero.
  if (native.x <= 0.0f || native.y <= 0.0f || r.size.x <= 0.0f || r.size.y <= 0.0f) return r;
  // A 200×100 sprite in a 100×100 rect gets s = 0.5 and size 100×50, moved up by 25 to centre it.
  float s = std::min(r.size.x / native.x, r.size.y / native.y);
  glm::vec2 size = native * s;
  return UiRectArea{r.min + (r.size - size) * 0.5f, size};
}

void Corners(const glm::mat4& m, const UiRectArea& r, glm::vec3 out[4]) {
  glm::vec2 max = r.Max();
  const glm::vec2 local[4] = {r.min, {max.x, r.min.y}, max, {r.min.x, max.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

void Visit(const SceneObject& o, float alpha, std::vector<UiDrawItem>& out) {
  if (!o.activeInHierarchy()) return;
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
    if (g->enabled()) alpha *= g->alpha;
  if (const UiRect* rect = o.GetComponent<UiRect>()) {
    const glm::mat4 m = o.transform.LocalToWorld();
    // Column 1 is the image of the local y axis, so its length is the y scale with any rotation
    // left out.
    const float scale = glm::length(glm::vec3(m[1]));
    const UiRectArea area = rect->Rect();
    for (const Component* c : o.GetComponents<Component>()) {  // skips components already destroyed
      if (!c->enabled()) continue;
      if (auto* image = dynamic_cast<const UiImage*>(c)) {
        UiDrawItem item;
        item.colour = image->color * glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        // Skips just this component; the object's other components and its children still get
        // their turn.
        if (item.colour.w <= 0.0f) continue;
        item.kind = UiDrawKind::Image;
        item.source = image;
        item.scale = scale;
        item.sprite = image->sprite;
        item.fill = FillOf(*image);
        item.fillOrigin = image->fillOrigin;
        item.fillAmount = glm::clamp(image->fillAmount, 0.0f, 1.0f);
        item.fillClockwise = image->fillClockwise;
        item.sliced = image->imageType == ImageType::Sliced;
        UiRectArea drawn = area;
        // A sliced image fills the whole rect even when preserveAspect is set.
        if (image->preserveAspect && !item.sliced)
          drawn = FitAspect(area, glm::vec2(UiImage::Sprites().NativeSize(image->sprite)));
        Corners(m, drawn, item.corners);
        out.push_back(std::move(item));
      } else if (auto* text = dynamic_cast<const UiText*>(c)) {
        UiDrawItem item;
        item.colour = text->color * glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        if (item.colour.w <= 0.0f || text->text.empty()) continue;
        item.kind = UiDrawKind::Text;
        item.source = text;
        item.scale = scale;
        item.text = text->text;
        item.font = text->font;
        // The corners already include the matrix but the font size does not: size 40 on an object
        // scaled by 0.5 is drawn at 20.
        item.fontSize = text->DrawnSize() * scale;
        // Converted by numeric value, so the text's alignment values must keep the order Start,
        // Centre, End.
        item.horizontal = UiDrawAlign(text->HorizontalAlign());
        item.vertical = UiDrawAlign(text->VerticalAlign());
        item.outline = text->outline;
        item.outlineColour = text->outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        Corners(m, area, item.corners);
        out.push_back(std::move(item));
      }
    }
  }
  for (auto& child : o.Children()) Visit(*child, alpha, out);
}

}  // namespace

void UiDrawOrder::Collect(const Canvas& canvas, std::vector<UiDrawItem>& out) {
  if (const SceneObject* root = canvas.gameObject()) Visit(*root, 1.0f, out);
}

// Appends canvas by canvas without clearing out, so a caller that reuses the vector must empty it
// first.
void UiDrawOrder::CollectAll(std::vector<UiDrawItem>& out) {
  for (Canvas* c : Canvas::InDrawOrder()) Collect(*c, out);
}

}  // namespace botyard

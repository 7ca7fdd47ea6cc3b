/*
 * Gives one piece of the scene its look from a skin. Apply gets the skin from Shown, lets
 * MaterialOf and ShapeOf translate the piece's part into a material and perhaps a shape, and
 * writes them to whichever of rope, mesh and image the object has. It runs at Start and again on
 * each skin event until the piece is destroyed.
 */
#include "chests/SkinLook.h"

#include <algorithm>

#include "chests/SkinCard.h"
#include "chests/SkinManager.h"
#include "platform/core/Reflect.h"
#include "platform/rope/Rope.h"
#include "platform/ui/UiImage.h"

namespace botyard {

BOTYARD_COMPONENT(SkinLook) {
  t.Field("part", &SkinLook::part);
  t.Check([](const SkinLook& look) -> std::string {
    const SceneObject* o = look.gameObject();
    if (o->GetComponent<MeshRenderer>() || o->GetComponent<Rope>() || o->GetComponent<UiImage>()) return "";
    return "has nothing to restyle: it needs a MeshRenderer, a Rope or a UiImage on its object";
  });
}

void SkinLook::OnCreate() { subscription = SkinManager::OnChange.Subscribe([this] { Apply(); }); }

void SkinLook::Start() { Apply(); }

void SkinLook::OnDestroy() { subscription.Reset(); }

const SkinData* SkinLook::Shown() const {
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return nullptr;
  // Inside a card the piece previews that card's skin, whatever is selected; elsewhere it follows
  // the selection.
  if (const SkinCard* card = gameObject()->GetComponentInParent<SkinCard>()) return skins->At(card->index);
  return skins->SelectedSkin();
}

Material SkinLook::MaterialOf(const SkinData& skin, SkinPart part) {
  switch (part) {
    case SkinPart::Hook: return skin.hook;
    case SkinPart::HookAccent:
    // Claws share the accent material; they are a part of their own because ShapeOf also gives
    // them a shape.
    case SkinPart::HookClaw: return skin.hookAccent;
    case SkinPart::Trim: return skin.trim;
    // A skin stores only a colour for the rope, wrapped here so that Apply can treat every part
    // alike.
    case SkinPart::Rope: return Material{skin.rope};
    case SkinPart::Frame: return skin.frame;
    case SkinPart::FrameAccent: return skin.frameAccent;
    case SkinPart::Antenna: return skin.antenna;
  }
  return Material{};
}

std::optional<Primitive> SkinLook::ShapeOf(const SkinData& skin, SkinPart part) {
  if (part == SkinPart::HookClaw) return skin.hookClaw;
  if (part == SkinPart::Antenna) return skin.antennaTip;
  // No value means the piece keeps the shape it already has.
  return std::nullopt;
}

// A shape used for claws or antenna tips needs a sprite under this name, or its flat preview has
// no picture.
std::string SkinLook::ShapeSprite(Primitive shape) { return "shape" + EnumName(shape); }

void SkinLook::Apply() {
  const SkinData* skin = Shown();
  // Without skins (a scene with no manager) the piece keeps its authored look.
  if (!skin) return;
  const Material look = MaterialOf(*skin, part);
  const std::optional<Primitive> shape = ShapeOf(*skin, part);
  if (Rope* rope = GetComponent<Rope>()) rope->color = look.color;
  if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) {
    // Every slot gets the same look, and an empty list gets one slot: three materials become three
    // copies.
    mesh->materials.assign(std::max<size_t>(mesh->materials.size(), 1), look);
    if (shape) mesh->mesh = *shape;
  }
  // Each channel gains 0.35 of the emission and stops at 1: colour 0.5 with emission 0.4 gives
  // 0.64, while 1.0 with 0.55 stays 1.0. Alpha is left alone.
  if (UiImage* image = GetComponent<UiImage>()) {
    // A flat picture of a glowing material: its light shows as a brighter colour.
    image->color = glm::vec4(glm::min(glm::vec3(look.color) + 0.35f * look.emission, glm::vec3(1.0f)), look.color.w);
    if (shape) image->sprite = ShapeSprite(*shape);
  }
}

}  // namespace botyard

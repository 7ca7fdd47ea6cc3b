#pragma once
// A piece of the play field that takes its look from a skin: a mesh takes the part's material (and, for the
// parts with a shape, its primitive), a rope its colour, a UI image (a skins card's preview) the material's
// colour and, for the parts with a shape, the sprite drawn in that shape. Applied before the first frame
// and again at every selection, like a Skin, so the live scene follows a pick at once. On a skins card it
// shows that card's skin; anywhere else the selected one. Looks only: nothing here touches how anything plays.
#include <cstdint>
#include <optional>
#include <string>

#include "chests/SkinData.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"

namespace botyard {

// HookClaw is the claws' shape accent: the accent's material in the skin's claw shape. Antenna is the tip
// of a robot's antenna, in the skin's material and shape.
enum class SkinPart : int32_t { Hook = 0, HookAccent, HookClaw, Trim, Rope, Frame, FrameAccent, Antenna };
BOTYARD_ENUM_NAMES(SkinPart, "Hook", "HookAccent", "HookClaw", "Trim", "Rope", "Frame", "FrameAccent", "Antenna");

class SkinLook : public Component {
 public:
  SkinPart part = SkinPart::Hook;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  void Apply();
  // The skin this piece shows: its card's, or the selected one; null without skins.
  const SkinData* Shown() const;

  // The look a part takes from the skin (a rope: its colour as a plain material).
  static Material MaterialOf(const SkinData& skin, SkinPart part);
  // The shape a part takes from the skin; nullopt for the parts whose shape is authored.
  static std::optional<Primitive> ShapeOf(const SkinData& skin, SkinPart part);
  // The sprite that pictures a primitive in the UI ("shapeCone" ...), defined in content/sprites.
  static std::string ShapeSprite(Primitive shape);

 private:
  Subscription subscription;
};

}  // namespace botyard

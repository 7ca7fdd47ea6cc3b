#pragma once
// A UI element that takes its look from the selected skin: an image its sprite (at the sprite's native
// size), a text its colour. Applied before the first frame and again at every selection.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EnumNames.h"

namespace botyard {

enum class UIType : int32_t { Sprite = 0, Text = 1 };
BOTYARD_ENUM_NAMES(UIType, "Sprite", "Text");
enum class SpriteType : int32_t { PlayButton = 0, Coin = 1 };
BOTYARD_ENUM_NAMES(SpriteType, "PlayButton", "Coin");
enum class ColorType : int32_t { PlayButton = 0 };
BOTYARD_ENUM_NAMES(ColorType, "PlayButton");

class Skin : public Component {
 public:
  UIType uiType = UIType::Sprite;
  SpriteType spriteType = SpriteType::PlayButton;
  ColorType colorType = ColorType::PlayButton;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  void OnChange();
  void ChangeSprite();
  void ChangeTextColor();

 private:
  Subscription subscription;
};

}  // namespace botyard

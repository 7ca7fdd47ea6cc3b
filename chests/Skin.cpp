/*
 * Restyles one UI element from the selected skin, by sprite or by text colour depending on
 * `uiType`. The subscription is held from creation to destruction rather than from enable to
 * disable. Start applies the look once more, which covers an element created after the manager
 * raised its event.
 */
#include "chests/Skin.h"

#include "chests/SkinManager.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

BOTYARD_COMPONENT(Skin) {
  t.Field("uiType", &Skin::uiType);
  t.Field("spriteType", &Skin::spriteType);
  t.Field("colorType", &Skin::colorType);
}

void Skin::OnCreate() { subscription = SkinManager::OnChange.Subscribe([this] { OnChange(); }); }

void Skin::Start() { OnChange(); }

void Skin::OnDestroy() { subscription.Reset(); }

void Skin::OnChange() {
  switch (uiType) {
    case UIType::Text: ChangeTextColor(); break;
    case UIType::Sprite: ChangeSprite(); break;
  }
}

void Skin::ChangeSprite() {
  UiImage* image = GetComponent<UiImage>();
  if (!image) return;
  SkinManager* manager = SkinManager::Instance();
  const SkinData* skin = manager ? manager->SelectedSkin() : nullptr;
  // Without skins (a scene with no manager) the element keeps its authored look and size.
  if (!skin) return;
  if (spriteType == SpriteType::PlayButton) image->sprite = skin->playButton;
  else if (spriteType == SpriteType::Coin) image->sprite = skin->coin;
  // Comes after the assignment, so that the size is taken from the new sprite and not the old one.
  image->SetNativeSize();
}

void Skin::ChangeTextColor() {
  if (colorType != ColorType::PlayButton) return;
  UiText* text = GetComponent<UiText>();
  SkinManager* manager = SkinManager::Instance();
  const SkinData* skin = manager ? manager->SelectedSkin() : nullptr;
  // With no manager or no skin the text keeps its authored colour.
  if (text && skin) text->color = skin->playButtonColor;
}

}  // namespace botyard

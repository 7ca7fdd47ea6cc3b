/*
 * Settles the best chest prize as it starts. It asks the skin manager for the lowest skin not yet
 * owned, unlocks it and fills the card from its data; with none left it turns into a coin jackpot,
 * paid through the Prize component on the same object. Either way one of the two show objects is
 * switched on and the other off.
 */
#include "chests/SkinPrize.h"

#include <string>

#include "chests/ChestPanel.h"
#include "chests/Prize.h"
#include "chests/SkinManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"
#include "screens/SpreadCollectable.h"

namespace botyard {

BOTYARD_COMPONENT(SkinPrize) {
  t.Field("title", &SkinPrize::title);
  t.Field("caption", &SkinPrize::caption);
  t.Field("playPreview", &SkinPrize::playPreview);
  t.Field("coinPreview", &SkinPrize::coinPreview);
  t.Field("skinShow", &SkinPrize::skinShow);
  t.Field("jackpotShow", &SkinPrize::jackpotShow);
  t.Field("jackpot", &SkinPrize::jackpot);
}

void SkinPrize::Start() {
  SkinManager* skins = SkinManager::Instance();
  const int next = skins ? skins->NextLocked() : -1;
  // NextLocked gives -1 once every skin is owned and At(-1) gives null, so having no manager and
  // having no locked skin both lead to the jackpot below.
  const SkinData* skin = skins ? skins->At(next) : nullptr;
  if (skin) {
    skins->Unlock(next);
    wonSkin = next;
    if (UiText* t = title.Get()) t->text = Strings::Text("chest.newSkin");
    if (UiText* t = caption.Get()) t->text = skin->skinName;
    if (UiImage* i = playPreview.Get()) i->sprite = skin->playButton;
    if (UiImage* i = coinPreview.Get()) i->sprite = skin->coin;
    if (SceneObject* o = skinShow.Get()) o->SetActive(true);
    if (SceneObject* o = jackpotShow.Get()) o->SetActive(false);
    return;
  }
  if (UiText* t = title.Get()) t->text = Strings::Text("chest.jackpot");
  if (UiText* t = caption.Get()) t->text = Strings::Text("chest.allSkins");
  if (SceneObject* o = skinShow.Get()) o->SetActive(false);
  if (SceneObject* o = jackpotShow.Get()) o->SetActive(true);
  Prize* prize = GetComponent<Prize>();
  if (!prize) return;
  prize->coin = jackpot;
  if (UiText* t = prize->coinText.Get()) t->text = Strings::Number(jackpot);
  if (ChestPanel* room = gameObject()->GetComponentInParent<ChestPanel>()) prize->SetSpreadTarget(room->spreadTarget);
  if (SpreadCollectable* s = prize->spreadCollectable.Get()) s->Spawn();
  prize->Bank();
}

}  // namespace botyard

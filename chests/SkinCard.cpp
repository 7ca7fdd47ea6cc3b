/*
 * Shows one skin as in use, owned or for sale, and acts on a tap. Refresh rebuilds the whole card
 * from SkinManager and the short_ flag; it runs on enabling, on skin and coin events and after a
 * refused tap. Choose either refuses and sets that flag, or buys if needed and then selects the
 * skin.
 */
#include "chests/SkinCard.h"

#include <string>

#include "chests/SkinManager.h"
#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"

namespace botyard {

namespace {
constexpr glm::vec4 kInUse{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kOwned{0.55f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kLocked{0.45f, 0.47f, 0.55f, 1.0f};

}  // namespace

BOTYARD_COMPONENT(SkinCard) {
  t.Field("index", &SkinCard::index);
  t.Field("price", &SkinCard::price);
  t.Field("nameText", &SkinCard::nameText);
  t.Field("statusText", &SkinCard::statusText);
  t.Field("playPreview", &SkinCard::playPreview);
  t.Field("coinPreview", &SkinCard::coinPreview);
  t.Field("frame", &SkinCard::frame);
  t.Action("Choose", &SkinCard::Choose);
}

void SkinCard::OnEnable() {
  // Cleared before Refresh, so a card shown again offers its price instead of repeating an old
  // refusal.
  short_ = false;
  skinChanges = SkinManager::OnChange.Subscribe([this] { Refresh(); });
  coinChanges = CoinManager::UpdateCoinText.Subscribe([this] { Refresh(); });
  Refresh();
}

void SkinCard::OnDisable() {
  skinChanges.Reset();
  coinChanges.Reset();
}

void SkinCard::Refresh() {
  SkinManager* skins = SkinManager::Instance();
  const SkinData* skin = skins ? skins->At(index) : nullptr;
  // An index with no skin leaves the card's texts and images as they are.
  if (!skin) return;
  if (UiText* t = nameText.Get()) t->text = skin->skinName;
  if (UiImage* i = playPreview.Get()) i->sprite = skin->playButton;
  if (UiImage* i = coinPreview.Get()) i->sprite = skin->coin;
  // Tested ahead of ownership below, so a skin that is both owned and selected reads as in use.
  const bool inUse = skins->SelectedIndex() == index;
  const bool owned = skins->IsOwned(index);
  std::string status;
  glm::vec4 colour = kLocked;
  if (inUse) {
    status = Strings::Text("skins.inUse");
    colour = kInUse;
  } else if (owned) {
    status = Strings::Text("skins.tapToUse");
    colour = kOwned;
  } else {
    // After a refused tap only the wording changes; the price and the locked colour stay the same.
    status = Strings::Format(short_ ? "skins.need" : "skins.buy", {{"price", Strings::Number(price)}});
  }
  if (UiText* t = statusText.Get()) t->text = status;
  if (UiImage* f = frame.Get()) f->color = colour;
}

void SkinCard::Choose() {
  SkinManager* skins = SkinManager::Instance();
  if (!skins || !skins->At(index)) return;
  CoinManager* cm = GameManager::Coins();
  const bool buying = !skins->IsOwned(index);
  // An owned skin skips these tests and needs no wallet. At a price of 250, a total of 250 buys
  // and 249 is refused. A negative price is refused too, since subtracting it would add coins.
  if (buying && (!cm || price < 0 || cm->GetTotalCoin() < price)) {
    short_ = true;
    Refresh();
    return;
  }
  // The coins, the skin they buy and its selection are stored in one write: never paid and not owned.
  Settings::Batch purchase;
  if (buying) {
    // The wallet cannot be null here, as buying without one has already returned.
    cm->UpdateCoin(-price, false, true);
    skins->Unlock(index);
  }
  short_ = false;
  skins->ChangeSkin(index);
}

}  // namespace botyard

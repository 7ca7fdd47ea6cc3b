#pragma once
// The chest room. Three keys, a row of chests: each tap on a closed chest spends a key and opens it. When
// the keys run out and chests are still closed, the key row fades and two controls appear (three more keys,
// or leave); opening the last chest with the last key closes the room by itself 2.5 s later. Leaving stores
// "Key" = 0 and reloads the game scene. A room with every chest open (or none to open) closes by itself, so
// the player is never shut in, whatever keys are left.
#include <cstdint>
#include <vector>

#include "chests/ChestUI.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiText.h"

namespace botyard {

class ChestPanel : public Component {
 public:
  static constexpr int kKeysPerGrant = 3;

  std::vector<Ref<ChestUI>> chests;  // a chest's place in the list is its index for ChooseChest
  std::vector<Ref<SceneObject>> keys;  // key icons with a "state" parameter (0 available, 1 spent)
  Ref<SceneObject> keysContainer;      // holds the key icons; carries the canvas group that fades
  Ref<SceneObject> noThanksButton;
  Ref<SceneObject> additionalKeyButton;
  Ref<SceneObject> spreadTarget;  // the room's coin counter
  Ref<UiText> coinText;
  int32_t bestPrizeCount = 1;  // counted down as best prizes are handed out
  std::vector<int32_t> positions;  // per chest after set-up: 1 best prize, 0 normal
  bool runIdle = true;
  int32_t keyCount = kKeysPerGrant;
  int32_t boughtKeys = 0;  // keys in hand that were paid for: what is owed back while they are unspent
  int32_t keyPrice = 0;    // what the bought grant cost

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void PreparePosition();
  void SetPrize();
  // Refreshes the coin text and starts one more pass of the idle shimmer while keys are left.
  void SetDefault();
  Routine RunAnimation();

  void ChooseChest(int index);
  void NoThanks();
  void CallbackHandler();
  // Three more keys paid with `price` coins; call inside the purchase's settings batch, so that the coins
  // and the keys they bought are stored together.
  void GrantBoughtKeys(int32_t price);

  Routine ChangeInteractable(bool _value, float time);
  Routine ChangeActive(float _time, Ref<SceneObject> _object, bool _value);
  Routine KeysFade(float targetValue, float duration);
  Routine SetKeysScaleDefault(float time);
  Routine Replay(float time);
  bool AllChestsUnlocked() const;
  // The stored total less the coins of prizes revealed but still flying to the counter.
  int CounterTotal() const;

 private:
  void ShowCoins();
  Subscription coins;  // exists exactly while the room is shown
};

}  // namespace botyard

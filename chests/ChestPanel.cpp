/*
 * Runs a room where the player spends keys to open chests and win prizes. Start deals the prizes
 * at random and starts the idle shimmer; after that, taps arrive through ChooseChest, which takes
 * a key, opens the chest and then unlocks the rest, offers more keys or closes the room. Delayed
 * steps run as routines side by side, so their delays decide what the player sees first. keyCount
 * is the shared gate for taps, while boughtKeys tracks the paid part that Replay settles on
 * leaving.
 */
#include "chests/ChestPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chests/KeyRefund.h"
#include "chests/Prize.h"
#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiButton.h"

namespace botyard {

namespace {
constexpr const char* kState = "state";
constexpr float kIdleStep = 0.15f;
constexpr float kUnlockDelay = 0.5f;
constexpr float kCloseDelay = 2.5f;
constexpr float kFadeTime = 0.5f;
// Longer than kFadeTime, so the key row has faded out (0.5 s) before it is hidden and the buttons
// appear (1 s).
constexpr float kOutOfKeysDelay = 1.0f;
}  // namespace

BOTYARD_COMPONENT(ChestPanel) {
  t.Field("chests", &ChestPanel::chests);
  t.Field("keys", &ChestPanel::keys);
  t.Field("keysContainer", &ChestPanel::keysContainer);
  t.Field("noThanksButton", &ChestPanel::noThanksButton);
  t.Field("additionalKeyButton", &ChestPanel::additionalKeyButton);
  t.Field("spreadTarget", &ChestPanel::spreadTarget);
  t.Field("coinText", &ChestPanel::coinText);
  t.Field("bestPrizeCount", &ChestPanel::bestPrizeCount);
  t.State("positions", &ChestPanel::positions);
  t.State("runIdle", &ChestPanel::runIdle);
  t.State("keyCount", &ChestPanel::keyCount);
  t.State("boughtKeys", &ChestPanel::boughtKeys);
  t.Action("ChooseChest", &ChestPanel::ChooseChest);
  t.Action("NoThanks", &ChestPanel::NoThanks);
  t.Action("CallbackHandler", &ChestPanel::CallbackHandler);
  t.Check([](const ChestPanel& p) -> std::string {
    if (p.chests.empty()) return "chests is empty: the room has nothing to open (it closes by itself)";
    // As many chests as bestPrizeCount are asked for the best prize; the set-up picks which at random, so
    // every chest that may be picked must have one.
    for (size_t i = 0; i < p.chests.size() && p.bestPrizeCount >= 1; ++i)
      if (const ChestUI* c = p.chests[i].Get(); c && !c->FindPrize(ChestUI::PrizeType::Best))
        return "chest " + std::to_string(i) + " has no prize of type Best, and bestPrizeCount asks for one";
    // With fewer icons than keys in a grant, ChooseChest would find no icon to mark as spent for
    // the highest keys.
    if (p.keys.size() < size_t(ChestPanel::kKeysPerGrant))
      return "needs " + std::to_string(ChestPanel::kKeysPerGrant) + " key icons, has " + std::to_string(p.keys.size());
    return "";
  });
}

// The counter follows every change of the stored total while the room is up (a skin bought over it).
void ChestPanel::OnEnable() {
  coins = CoinManager::UpdateCoinText.Subscribe([this] { ShowCoins(); });
}

// The subscribed callback captures this, so it must not outlive the time the panel is enabled.
void ChestPanel::OnDisable() { coins.Reset(); }

// The total to show, less coins won but still on their way to the counter. With 500 stored, 50 of
// them from a prize whose coins have not landed, it gives 450, then 500 once they land.
int ChestPanel::CounterTotal() const {
  CoinManager* cm = GameManager::Coins();
  int total = cm ? cm->GetTotalCoin() : Settings::GetInt("Coin", 0);
  for (auto& ref : chests) {
    const ChestUI* c = ref.Get();
    const SceneObject* p = c ? c->prize.Get() : nullptr;
    const Prize* won = p && p->activeSelf() ? p->GetComponent<Prize>() : nullptr;
    if (won && !c->CoinsLanded()) total -= won->coin;
  }
  return total;
}

void ChestPanel::ShowCoins() {
  if (UiText* t = coinText.Get()) t->text = Strings::Number(CounterTotal());
}

void ChestPanel::Start() {
  PreparePosition();
  SetPrize();
  SetDefault();
  if (AllChestsUnlocked()) StartRoutine(Replay(kCloseDelay));  // nothing to open: never a room with no way out
}

// Marks the first bestPrizeCount chests with 1 and the others with 0, then shuffles the marks.
// Three chests and a count of 1 give 1, 0, 0 before the shuffle. It uses up bestPrizeCount and
// appends to positions, so it is meant to run once, before SetPrize reads the marks.
void ChestPanel::PreparePosition() {
  for (size_t i = 0; i < chests.size(); ++i) {
    if (bestPrizeCount >= 1) {
      positions.push_back(1);
      --bestPrizeCount;
    } else {
      positions.push_back(0);
    }
  }
  // Ordered by fresh random keys: every arrangement is equally likely.
  std::vector<std::pair<std::string, int32_t>> keyed;
  for (int32_t p : positions) keyed.emplace_back(Random::UniqueId(), p);
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) positions[i] = keyed[i].second;
}

void ChestPanel::SetPrize() {
  for (size_t i = 0; i < positions.size() && i < chests.size(); ++i)
    if (ChestUI* c = chests[i].Get()) c->SetPrize(positions[i], this);
}

void ChestPanel::SetDefault() {
  ShowCoins();
  if (keyCount > 0) runIdle = true;
  StartRoutine(RunAnimation());
}

// runIdle is read only between passes, so clearing it lets the current pass finish. Nine chests
// make a pass of 1.35 s.
Routine ChestPanel::RunAnimation() {
  while (runIdle) {
    if (chests.empty()) co_return;  // nothing to shimmer, and no pass that ever waits
    for (size_t i = 0; i < chests.size(); ++i) {
      if (ChestUI* c = chests[i].Get()) c->RunAnimation(ChestUI::AnimationState::Idle);
      co_await Wait(kIdleStep);
    }
  }
}

void ChestPanel::ChooseChest(int index) {
  if (index < 0 || size_t(index) >= chests.size()) return;
  ChestUI* chest = chests[size_t(index)].Get();
  if (!chest || chest->IsOpenned()) return;
  // A tap in the frame the keys ran out, before the chests lock, has no key to spend.
  if (keyCount < 1) return;
  --keyCount;
  if (boughtKeys > 0) {
    --boughtKeys;
    // The refund shrinks to the share of the bought keys still unspent. Multiplying before the
    // integer division keeps the fraction: at a price of 100 for three keys, two left give 200 / 3
    // = 66, where 2 / 3 first would give 0.
    KeyRefund::Owe(keyPrice * boughtKeys / kKeysPerGrant);
  }
  chest->RunAnimation(ChestUI::AnimationState::Open);
  chest->StartRoutine(chest->ShowPrize());
  runIdle = false;
  StartRoutine(ChangeInteractable(false, 0.0f));
  // keyCount is already lowered, so it is the index of the key just spent: going from 3 to 2 marks
  // icon 2, and the row empties from its end.
  if (size_t(keyCount) < keys.size())
    if (SceneObject* key = keys[size_t(keyCount)].Get())
      if (AnimationController* anim = key->GetComponent<AnimationController>()) anim->SetInteger(kState, 1);
  // Every chest open closes the room, also with keys to spare (a row that is no multiple of three).
  if (AllChestsUnlocked()) {
    StartRoutine(Replay(kCloseDelay));
  } else if (keyCount >= 1) {
    StartRoutine(ChangeInteractable(true, kUnlockDelay));
  } else {
    StartRoutine(KeysFade(0.0f, kFadeTime));
    StartRoutine(SetKeysScaleDefault(kOutOfKeysDelay));
    StartRoutine(ChangeActive(kOutOfKeysDelay, keysContainer, false));
    StartRoutine(ChangeActive(kOutOfKeysDelay, additionalKeyButton, true));
    StartRoutine(ChangeActive(kOutOfKeysDelay, noThanksButton, true));
  }
}

void ChestPanel::NoThanks() { StartRoutine(Replay(0.0f)); }

// Sets keyCount to a full grant rather than adding to it; the offer appears only once the keys
// have run out.
void ChestPanel::CallbackHandler() {
  StartRoutine(ChangeActive(0.0f, keysContainer, true));
  StartRoutine(ChangeActive(0.0f, additionalKeyButton, false));
  StartRoutine(ChangeActive(0.0f, noThanksButton, false));
  StartRoutine(KeysFade(1.0f, kFadeTime));
  keyCount = kKeysPerGrant;
  StartRoutine(ChangeInteractable(true, 0.0f));
}

void ChestPanel::GrantBoughtKeys(int32_t price) {
  CallbackHandler();
  // Reads the count that CallbackHandler has just set, so that call must come first.
  boughtKeys = keyCount;
  keyPrice = price;
  KeyRefund::Owe(price);
}

Routine ChestPanel::ChangeInteractable(bool _value, float time) {
  co_await Wait(time);
  for (auto& ref : chests)
    if (ChestUI* c = ref.Get())
      if (UiButton* b = c->GetComponent<UiButton>()) b->interactable = _value;
}

// The reference is taken by value, so it lives in the coroutine while it waits, and is resolved
// only afterwards, when the object may be gone.
Routine ChestPanel::ChangeActive(float _time, Ref<SceneObject> _object, bool _value) {
  co_await Wait(_time);
  if (SceneObject* o = _object.Get()) o->SetActive(_value);
}

// Moves alpha linearly from its present value: from 1 to 0 over 0.5 s, it is 0.5 after 0.25 s. The
// group is looked up again each frame because it may be destroyed between frames. The last line
// sets the exact target, also for a zero duration, which skips the loop and its division.
Routine ChestPanel::KeysFade(float targetValue, float duration) {
  SceneObject* container = keysContainer.Get();
  CanvasGroup* group = container ? container->GetComponent<CanvasGroup>() : nullptr;
  if (!group) co_return;
  Ref<CanvasGroup> fading = group;
  const float start = group->alpha;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    CanvasGroup* g = fading.Get();
    if (!g) co_return;
    g->alpha = start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (targetValue - start);
    elapsed += Time::deltaTime;
    co_await NextFrame();
  }
  if (CanvasGroup* g = fading.Get()) g->alpha = targetValue;
}

// Undoes the spent look of the icons, so that the next grant shows a full row.
Routine ChestPanel::SetKeysScaleDefault(float time) {
  co_await Wait(time);
  for (auto& ref : keys) {
    SceneObject* key = ref.Get();
    if (!key) continue;
    if (AnimationController* anim = key->GetComponent<AnimationController>()) anim->SetInteger(kState, 0);
    if (!key->Children().empty()) key->Children().front()->transform.localScale = glm::vec3(1.0f);
  }
}

Routine ChestPanel::Replay(float time) {
  co_await Wait(time);
  {
    // The inner block ends the batch before the state change below, so the key and refund writes
    // are not held open across it.
    Settings::Batch leaving;
    Settings::SetInt("Key", 0);
    boughtKeys = 0;
    KeyRefund::Settle();  // bought keys left unspent are paid back
  }
  if (GameManager* gm = GameManager::Instance()) gm->SetState(GameState::Replay);
}

// Empty references count as opened, so a room with no chests, or only missing ones, also closes by
// itself.
bool ChestPanel::AllChestsUnlocked() const {
  for (auto& ref : chests)
    if (const ChestUI* c = ref.Get(); c && !c->IsOpenned()) return false;
  return true;
}

}  // namespace botyard

#include "screens/StarRating.h"

#include <string>

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/StarBook.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Strings.h"
#include "screens/HealthPips.h"

namespace botyard {

namespace {
// Health comes in halves, so a level that took no hit reads exactly 1; the margin only absorbs rounding.
constexpr float kFull = 1.0f - 1e-4f;
constexpr float kHalf = 0.5f;
}  // namespace

BOTYARD_COMPONENT(StarRating) {
  t.Field("stars", &StarRating::stars);
  t.Field("reward", &StarRating::reward);
  t.Field("rewardText", &StarRating::rewardText);
  t.Field("rewardCoins", &StarRating::rewardCoins);
}

int StarRating::StarsFor(float healthLeft) {
  if (healthLeft >= kFull) return 3;
  if (healthLeft > kHalf) return 2;
  return 1;
}

void StarRating::OnEnable() {
  relabel_ = Strings::Changed.Subscribe([this] { ShowNewStars(); });
  Record();
  for (size_t i = 0; i < stars.size(); ++i)
    if (SceneObject* s = stars[i].Get()) s->SetActive(int(i) < earned_);
  if (SceneObject* r = reward.Get(); r && newStars_ > 0) r->SetActive(true);
}

void StarRating::OnDisable() { relabel_.Reset(); }

void StarRating::ShowNewStars() {
  if (UiText* t = rewardText.Get(); t && newStars_ > 0) t->text = Strings::Format("complete.newStars", {{"n", newStars_}});
}

void StarRating::Record() {
  if (recorded_) return;
  recorded_ = true;
  earned_ = StarsFor(HealthPips::SceneHealthLeft());
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  if (!lm || lm->SpawnedName().empty()) return;
  const StarBook::Earned got = StarBook::Get().Record(lm->SpawnedName(), earned_);
  newStars_ = got.newStars;
  // The stars are on disk before their coins: a kill between the two writes costs the coins, never pays twice.
  if (CoinManager* cm = GameManager::Coins(); cm && got.coins > 0) cm->UpdateCoin(got.coins, false, true);
  if (newStars_ < 1) return;
  ShowNewStars();
  if (UiText* t = rewardCoins.Get()) t->text = "+" + Strings::Number(got.coins);
}

}  // namespace botyard

#include "screens/LevelCompletePanel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "flow/AttemptRecorder.h"
#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/NextLoad.h"
#include "flow/StarBook.h"
#include "flow/Playback.h"
#include "platform/core/Reflect.h"
#include "platform/core/Log.h"
#include "platform/services/Clipboard.h"
#include "platform/core/Strings.h"
#include "platform/services/Publisher.h"
#include "platform/ui/UiButton.h"
#include "screens/PanelManager.h"
#include "screens/SpreadCollectable.h"
#include "screens/StarRating.h"

namespace botyard {

namespace {
constexpr float kCollectableDelay = 0.5f;
constexpr float kButtonDelay = 1.0f;
constexpr float kBurstDelay = 0.2f;
// The count-up starts as the first flying coins reach the counter.
constexpr float kCountUpDelay = 1.5f;
constexpr int kMaxCountSteps = 25;
constexpr float kCountStep = 0.01f;
constexpr float kReloadDelay = 0.4f;
constexpr float kNoticeTime = 2.0f;


void SetNumber(const Ref<UiText>& text, int64_t value) {
  if (UiText* t = text.Get()) t->text = Strings::Number(value);
}
}  // namespace

BOTYARD_COMPONENT(LevelCompletePanel) {
  t.Field("levelCompleteText", &LevelCompletePanel::levelCompleteText);
  t.Field("replayButton", &LevelCompletePanel::replayButton);
  t.Field("levelCollectable", &LevelCompletePanel::levelCollectable);
  t.Field("totalCoinText", &LevelCompletePanel::totalCoinText);
  t.Field("levelCoinText", &LevelCompletePanel::levelCoinText);
  t.Field("spreadCollectable", &LevelCompletePanel::spreadCollectable);
  t.Field("watchButton", &LevelCompletePanel::watchButton);
  t.Field("shareButton", &LevelCompletePanel::shareButton);
  t.Field("shareNotice", &LevelCompletePanel::shareNotice);
  t.Action("Earn", &LevelCompletePanel::Earn);
  t.Action("WatchReplay", &LevelCompletePanel::WatchReplay);
  t.Action("Share", &LevelCompletePanel::Share);
  t.Action("Replay", &LevelCompletePanel::Replay);
  t.Action("EarnToMap", &LevelCompletePanel::EarnToMap);
}

void LevelCompletePanel::OnEnable() {
  GameManager* gm = GameManager::Instance();
  CoinManager* cm = GameManager::Coins();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  // New stars pay before the total is shown, so the total the panel opens with already holds their coins.
  if (SceneObject* title = levelCompleteText.Get())
    if (StarRating* rating = title->GetComponent<StarRating>()) rating->Record();
  if (cm) {
    SetNumber(totalCoinText, cm->GetTotalCoin());
    if (UiText* t = levelCoinText.Get()) t->text = "+" + Strings::Number(cm->LevelCoin());
  }
  StartRoutine(WaitAndEnable(0.0f, levelCompleteText));
  StartRoutine(WaitAndEnable(kCollectableDelay, levelCollectable));
  StartRoutine(WaitAndEnable(kButtonDelay, replayButton));
  // A playback's win (a watched replay) is not the player's: nothing is reported or stored.
  if (!lm || Playback::inScene) return;
  // A bonus level's way out is the chest room, which watching would skip.
  if (Playback::installed && !lm->IsBonusLevel() && Playback::installed->CanWatch(lm->SpawnedName()))
    StartRoutine(WaitAndEnable(kButtonDelay, watchButton));
  if (!AttemptRecorder::Get().WinLink().empty()) StartRoutine(WaitAndEnable(kButtonDelay, shareButton));
  // Reported before saving, so the SDK hears the number of the level just won.
  Publisher::Get().LevelCompleted(LevelType::Regular, int64_t(lm->ShownLevel()), {}, "");
  lm->SaveLevel();
}

Routine LevelCompletePanel::WaitAndEnable(float _time, Ref<SceneObject> _object) {
  co_await Wait(_time);
  if (SceneObject* o = _object.Get()) o->SetActive(true);
}

void LevelCompletePanel::EarnToMap() {
  if (earned) return;
  toMap = true;
  Earn();
}

void LevelCompletePanel::Earn() {
  if (earned) return;
  earned = true;
  if (SceneObject* o = replayButton.Get())
    if (UiButton* b = o->GetComponent<UiButton>()) b->interactable = false;
  CoinManager* cm = GameManager::Coins();
  if (!cm || cm->LevelCoin() < 1) {
    Leave();
    return;
  }
  StartRoutine(SpreadCoins());
}

Routine LevelCompletePanel::SpreadCoins() {
  co_await Wait(kBurstDelay);
  CoinManager* cm = GameManager::Coins();
  const int payout = cm ? cm->LevelCoin() * cm->Multiplier() : 0;
  if (SpreadCollectable* s = spreadCollectable.Get()) s->Spawn();
  StartRoutine(UpdateCoinText(payout));
}

Routine LevelCompletePanel::UpdateCoinText(int coin) {
  co_await Wait(kCountUpDelay);
  CoinManager* cm = GameManager::Coins();
  const int totalBefore = cm ? cm->GetTotalCoin() : 0;
  // The total is stored in one write here; the steps below only animate the text.
  if (cm) cm->UpdateCoin(coin, false, true);
  // Counted in 64 bits and shown no further than the stored total: a total at the end of its range stays
  // there instead of wrapping.
  const int64_t stored = cm ? cm->GetTotalCoin() : int64_t(totalBefore) + coin;
  int steps = coin;
  int jump = 0;
  if (coin >= kMaxCountSteps) {
    steps = kMaxCountSteps;
    jump = coin - kMaxCountSteps;
    SetNumber(totalCoinText, std::min<int64_t>(int64_t(totalBefore) + jump, stored));
  }
  for (int i = 1; i <= steps; ++i) {
    SetNumber(totalCoinText, std::min<int64_t>(int64_t(totalBefore) + jump + i, stored));
    co_await Wait(kCountStep);
  }
  co_await Wait(kReloadDelay);
  Leave();
}

void LevelCompletePanel::Share() {
  const std::string link = AttemptRecorder::Get().WinLink();
  if (link.empty() || Playback::inScene) return;
  Log::Info("share this win: " + link);
  const bool copied = Clipboard::CopyPageLink(link);
  if (SceneObject* notice = shareNotice.Get()) {
    if (UiText* text = notice->GetComponent<UiText>()) text->text = Strings::Text(copied ? "complete.linkCopied" : "complete.linkInLog");
    notice->SetActive(true);
    StartRoutine(HideNotice(++shares));
  }
}

Routine LevelCompletePanel::HideNotice(int share) {
  co_await Wait(kNoticeTime);
  if (SceneObject* notice = shareNotice.Get(); notice && share == shares) notice->SetActive(false);
}

void LevelCompletePanel::WatchReplay() {
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  if (earned || !lm || !Playback::installed) return;
  earned = true;
  if (SceneObject* o = replayButton.Get())
    if (UiButton* b = o->GetComponent<UiButton>()) b->interactable = false;
  if (CoinManager* cm = GameManager::Coins(); cm && cm->LevelCoin() > 0)
    cm->UpdateCoin(cm->LevelCoin() * cm->Multiplier(), false, true);
  if (!Playback::installed->WatchReplay(lm->SpawnedName())) Leave();
}

void LevelCompletePanel::Leave() {
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  PanelManager* pm = gm ? gm->panelManager.Get() : nullptr;
  // A won bonus level opens the chest room, and so do stars that have earned a visit (marked as had as the
  // room opens); the room reloads the scene for the next level when it is left. A bonus level replayed for
  // stars is no bonus visit: the first win had it.
  const bool bonusVisit = lm && lm->IsBonusLevel() && !lm->IsReplay();
  if (pm && pm->FindPanel(Panels::ChestPanel) && (bonusVisit || StarBook::Get().ChestVisitsDue() > 0)) {
    if (!bonusVisit) StarBook::Get().TakeChestVisit();
    pm->ChangeState(Panels::LevelCompletePanel, false, 0.0f);
    pm->ChangeState(Panels::ChestPanel, true, 0.0f);
    return;
  }
  // Left by its MAP control: the home panel opens with the level map over it.
  if (toMap) {
    NextLoad::Get().AskHome();
    NextLoad::Get().AskMap();
  }
  Replay();
}

void LevelCompletePanel::Replay() {
  if (GameManager* gm = GameManager::Instance()) gm->Replay();
}

}  // namespace botyard

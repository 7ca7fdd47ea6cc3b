#include "chests/ChestUI.h"

#include "chests/ChestPanel.h"
#include "chests/Prize.h"
#include "flow/CoinManager.h"
#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "screens/SpreadCollectable.h"

namespace botyard {

namespace {
constexpr const char* kState = "state";
constexpr float kRestDelay = 1.0f;
constexpr float kRevealDelay = 1.0f;
// From the reveal to the payout: the flying coins have landed by then.
constexpr float kPayoutDelay = 1.9f;
}  // namespace

BOTYARD_COMPONENT(ChestUI) {
  t.Field("prizes", &ChestUI::prizes);
  t.Field("animator", &ChestUI::animator);
  t.Field("container", &ChestUI::container);
  t.Field("chest", &ChestUI::chest);
  t.State("prize", &ChestUI::prize);
  t.State("parent", &ChestUI::parent);
  t.Action("Chose", &ChestUI::Chose);
  // The room may ask any chest for a normal prize, so every chest needs one to clone; a best prize is
  // checked where the room is, since only the room knows how many it hands out.
  t.Check([](const ChestUI& c) -> std::string {
    const ChestUI::PrizePiece* normal = c.FindPrize(ChestUI::PrizeType::Normal);
    if (!normal) return "no prize of type Normal in prizes";
    if (!normal->prizeTemplate) return "the Normal prize has no prizeTemplate";
    return "";
  });
}

const ChestUI::PrizePiece* ChestUI::FindPrize(PrizeType kind) const {
  for (const PrizePiece& p : prizes)
    if (p.type == kind) return &p;
  return nullptr;
}

void ChestUI::SetPrize(int _index, ChestPanel* _parent) {
  const PrizeType kind = _index == 1 ? PrizeType::Best : PrizeType::Normal;
  parent = _parent;
  const PrizePiece* piece = FindPrize(kind);
  // Reported at load; a chest without the prize stays empty rather than fail at the reveal.
  if (!piece || !piece->prizeTemplate) return;
  SceneObject* clone =
      Engine::Clone(piece->prizeTemplate, transform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!clone) return;
  prize = clone;
  if (SceneObject* c = container.Get()) clone->SetParent(c, true);
  clone->SetActive(false);
  if (kind != PrizeType::Normal) return;
  Prize* p = clone->GetComponent<Prize>();
  SpreadCollectable* spreader = p ? p->spreadCollectable.Get() : nullptr;
  ChestPanel* room = parent.Get();
  if (spreader && room) spreader->targetObject = room->spreadTarget;
}

void ChestUI::RunAnimation(AnimationState _animationState) {
  AnimationController* anim = animator.Get();
  switch (_animationState) {
    case AnimationState::Open:
      if (!isOpenned) Feedback::Play(Moment::ChestOpen);
      isOpenned = true;
      if (anim) anim->SetInteger(kState, int(AnimationState::Open));
      break;
    case AnimationState::Idle:
      if (isOpenned) return;
      if (anim) anim->SetInteger(kState, int(AnimationState::Idle));
      StartRoutine(StopAnimation());
      break;
    case AnimationState::Stop:
      if (anim) anim->SetInteger(kState, int(AnimationState::Stop));
      break;
  }
}

Routine ChestUI::StopAnimation() {
  co_await Wait(kRestDelay);
  RunAnimation(AnimationState::Stop);
}

Routine ChestUI::ShowPrize() {
  co_await Wait(kRevealDelay);
  if (SceneObject* c = chest.Get()) c->SetActive(false);
  if (SceneObject* p = prize.Get()) p->SetActive(true);
  StartRoutine(UpdateCoinText());
}

Routine ChestUI::UpdateCoinText() {
  co_await Wait(kPayoutDelay);
  CoinManager* cm = GameManager::Coins();
  SceneObject* p = prize.Get();
  Prize* won = p ? p->GetComponent<Prize>() : nullptr;
  // The stored total already holds the prize (banked at the reveal); this counts it in the attempt's coins
  // and tells the coin listeners.
  coinsLanded = true;
  if (cm) cm->UpdateCoin(won ? won->Amount() : 0, true, false);
  if (ChestPanel* room = parent.Get()) room->SetDefault();
}

void ChestUI::Chose() { StartRoutine(ShowPrize()); }

}  // namespace botyard

#pragma once
// One chest of the chest room: it clones the prize it hides at set-up, pulses while the row shimmers, opens
// on a key, reveals its prize 1 s later and pays it 1.9 s after that, handing control back to the room.
#include <cstdint>
#include <vector>

#include "platform/animation/AnimationController.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace botyard {

class ChestPanel;

class ChestUI : public Component {
 public:
  enum class PrizeType : int32_t { Normal = 0, Best = 1 };
  // Written as is into the chest's "state" parameter.
  enum class AnimationState : int32_t { Stop = 0, Idle = 1, Open = 2 };
  struct PrizePiece {
    PrizeType type = PrizeType::Normal;
    Template prizeTemplate;  // carries a Prize
  };

  std::vector<PrizePiece> prizes;  // searched by kind; the first match serves
  Ref<AnimationController> animator;
  Ref<SceneObject> container;  // the prize clone's parent
  Ref<SceneObject> chest;      // the chest's own visual, hidden at the reveal
  Ref<SceneObject> prize;      // the clone, owned by the chest
  Ref<ChestPanel> parent;

  bool IsOpenned() const { return isOpenned; }
  // Revealed and paid: the prize's coins have landed on the room's counter.
  bool CoinsLanded() const { return coinsLanded; }

  // At set-up: 1 hides the best prize, any other value a normal one.
  void SetPrize(int _index, ChestPanel* _parent);
  void RunAnimation(AnimationState _animationState);
  Routine StopAnimation();
  Routine ShowPrize();
  Routine UpdateCoinText();
  // Reveals the prize without opening the chest; nothing in the game calls it.
  void Chose();

  // The first entry of `prizes` of that kind, or null.
  const PrizePiece* FindPrize(PrizeType kind) const;

 private:
  bool isOpenned = false;
  bool coinsLanded = false;
};

BOTYARD_ENUM_NAMES(ChestUI::PrizeType, "Normal", "Best");
BOTYARD_ENUM_NAMES(ChestUI::AnimationState, "Stop", "Idle", "Open");

BOTYARD_RECORD(ChestUI::PrizePiece) {
  r.Field("type", &ChestUI::PrizePiece::type);
  r.Field("prizeTemplate", &ChestUI::PrizePiece::prizeTemplate);
}

}  // namespace botyard

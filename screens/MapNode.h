#pragma once
// One level on the level map: its disc, number and best stars, the marker of the level played next and the
// look of a bonus or a locked level. The map keeps a few of these and moves them to the levels in view.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

class MapNode : public Component {
 public:
  enum class State { Won, Current, Locked };

  Ref<UiImage> face;
  Ref<UiText> number;
  Ref<UiText> caption;                // "BONUS" under a bonus level
  Ref<SceneObject> marker;            // around the level played next
  std::vector<Ref<UiImage>> stars;    // the three star sockets

  // `label` is the level's number (or a bonus level's mark); `best` its stars so far.
  void Show(State state, bool bonus, const std::string& label, int best);
};

}  // namespace botyard

/*
 * Turns a level's state, label and best stars into the colours, texts and switched-on parts of one
 * disc. Show remembers nothing between calls and writes each part that is set, so a disc moved to
 * another level keeps no trace of the last one. References left unset are skipped.
 */
#include "screens/MapNode.h"

#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"

namespace botyard {

namespace {
constexpr glm::vec4 kWon{0.27f, 0.62f, 0.98f, 1.0f};
constexpr glm::vec4 kCurrent{1.0f, 0.76f, 0.16f, 1.0f};
constexpr glm::vec4 kLocked{0.38f, 0.40f, 0.48f, 1.0f};
constexpr glm::vec4 kBonusWon{0.80f, 0.36f, 0.95f, 1.0f};
constexpr glm::vec4 kStarGold{1.0f, 0.84f, 0.2f, 1.0f};
constexpr glm::vec4 kStarEmpty{0.05f, 0.07f, 0.16f, 0.55f};
}  // namespace

BOTYARD_COMPONENT(MapNode) {
  t.Field("face", &MapNode::face);
  t.Field("number", &MapNode::number);
  t.Field("caption", &MapNode::caption);
  t.Field("marker", &MapNode::marker);
  t.Field("stars", &MapNode::stars);
}

void MapNode::Show(State state, bool bonus, const std::string& label, int best) {
  // Current and Locked are tested before bonus, so a bonus level gets its own colour only once
  // won.
  if (UiImage* f = face.Get())
    f->color = state == State::Current ? kCurrent : state == State::Locked ? kLocked : bonus ? kBonusWon : kWon;
  if (UiText* t = number.Get()) t->text = label;
  if (UiText* t = caption.Get()) t->text = bonus ? Strings::Text("map.bonus") : "";
  if (SceneObject* m = marker.Get(); m && m->activeSelf() != (state == State::Current))
    m->SetActive(state == State::Current);
  // Stars only under levels that have been won; the level played next and locked ones show none.
  for (size_t i = 0; i < stars.size(); ++i)
    if (UiImage* s = stars[i].Get()) {
      // With a best of 2 the sockets turn gold, gold, empty; 0 leaves them all empty.
      s->color = int(i) < best ? kStarGold : kStarEmpty;
      if (SceneObject* o = s->gameObject(); o && o->activeSelf() != (state == State::Won))
        o->SetActive(state == State::Won);
    }
}

}  // namespace botyard

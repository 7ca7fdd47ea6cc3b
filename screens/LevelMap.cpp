#include "screens/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/NextLoad.h"
#include "flow/StarBook.h"
#include "flow/Worlds.h"
#include "platform/core/Content.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "screens/HomePanel.h"
#include "screens/MapNode.h"
#include "screens/Overlay.h"
#include "screens/PausePanel.h"

namespace botyard {

namespace {
// A press that moves less than this far (canvas units) before it lets go is a tap, not a drag.
constexpr float kTapTravel = 28.0f;
// Where the level played next stands when the map opens: above the middle, with more of the way behind
// than ahead in view.
constexpr float kCurrentAt = 0.6f;
// Stops per full swing of the path.
constexpr float kStopsPerSwing = 7.0f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

BOTYARD_COMPONENT(LevelMap) {
  t.Field("track", &LevelMap::track);
  t.Field("worlds", &LevelMap::worlds);
  t.Field("dotLayer", &LevelMap::dotLayer);
  t.Field("bannerLayer", &LevelMap::bannerLayer);
  t.Field("nodeLayer", &LevelMap::nodeLayer);
  t.Field("nodeTemplate", &LevelMap::nodeTemplate);
  t.Field("dotTemplate", &LevelMap::dotTemplate);
  t.Field("bannerTemplate", &LevelMap::bannerTemplate);
  t.Field("starsText", &LevelMap::starsText);
  t.Field("chestText", &LevelMap::chestText);
  t.Field("spacing", &LevelMap::spacing);
  t.Field("amplitude", &LevelMap::amplitude);
  t.Field("worldGap", &LevelMap::worldGap);
  t.Field("bottomMargin", &LevelMap::bottomMargin);
  t.Field("barBottom", &LevelMap::barBottom);
  t.Field("barTop", &LevelMap::barTop);
  t.Field("topMargin", &LevelMap::topMargin);
  t.Field("lockedAhead", &LevelMap::lockedAhead);
  t.Field("dotsPerGap", &LevelMap::dotsPerGap);
  t.Field("nodeRadius", &LevelMap::nodeRadius);
}

void LevelMap::ReadProgress() {
  GameManager* gm = GameManager::Instance();
  const LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  level_ = lm ? lm->GetLevel() : 1;
  bonusNames_.clear();
  group_ = 0;
  bonusNext_ = false;
  if (lm && lm->hasBonusLevel && lm->bonusLevelStep >= 1 && !lm->bonusLevels.empty()) {
    for (const Template& b : lm->bonusLevels) bonusNames_.push_back(b.Name());
    // With a step of 1 every level is a bonus level: there is no regular level to put them between.
    group_ = lm->bonusLevelStep - 1;
    bonusNext_ = lm->GetSession() % lm->bonusLevelStep == 0;
  }
  const auto regularIndex = [&](int level) { return (level - 1) + (group_ > 0 ? (level - 1) / group_ : 0); };
  current_ = regularIndex(level_);
  // A bonus level due now stands just before the regular level that follows it.
  if (bonusNext_ && group_ > 0 && level_ > 1 && (level_ - 1) % group_ == 0) --current_;
  stopCount_ = current_ + 1 + std::max(0, lockedAhead);
}

LevelMap::Stop LevelMap::StopAt(int index) const {
  Stop s;
  if (index < 0 || index >= stopCount_) return s;
  s.kind = index < current_ ? Stop::Kind::Won : index == current_ ? Stop::Kind::Current : Stop::Kind::Locked;
  int regular = index + 1;
  if (group_ > 0) {
    const int round = index / (group_ + 1), place = index % (group_ + 1);
    s.bonus = place == group_;
    regular = round * group_ + place + 1;
    if (s.bonus) {
      s.number = round + 1;
      s.name = bonusNames_[size_t(round) % bonusNames_.size()];
      return s;
    }
  }
  s.number = regular;
  GameManager* gm = GameManager::Instance();
  if (const LevelManager* lm = gm ? gm->levelManager.Get() : nullptr) s.name = lm->LevelNameFor(regular);
  return s;
}

float LevelMap::TrackHeight() const {
  const UiRect* r = track.Get();
  return r ? r->Size().y : 0.0f;
}

float LevelMap::CurveX(float along) const {
  const UiRect* r = track.Get();
  const float width = r ? r->Size().x : 0.0f;
  return width * 0.5f + amplitude * std::sin(along * kTwoPi / kStopsPerSwing);
}

float LevelMap::StopY(int index) const {
  // A bonus level belongs to the world of the regular level before it.
  int regular = index + 1;
  if (group_ > 0) regular = (index / (group_ + 1)) * group_ + std::min(index % (group_ + 1), group_ - 1) + 1;
  return bottomMargin + float(index) * spacing + float(WorldOf(regular, worlds.Get()).index) * worldGap;
}

int LevelMap::FirstStopFrom(float y) const {
  // StopY only grows with the index.
  int low = 0, high = stopCount_;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (StopY(mid) < y)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

glm::vec2 LevelMap::StopPosition(int index) const {
  return {CurveX(float(index)), StopY(index) - scroll_.Position()};
}

int LevelMap::StopAtPoint(glm::vec2 point) const {
  const float height = TrackHeight();
  if (point.y < barBottom || point.y > height - barTop) return -1;
  // Only the stops near the point's height can be under it.
  const int near = FirstStopFrom(point.y + scroll_.Position() - nodeRadius);
  int best = -1;
  float bestDistance = nodeRadius;
  for (int i = std::max(0, near - 1); i <= std::min(stopCount_ - 1, near + 1); ++i) {
    const float d = glm::length(StopPosition(i) - point);
    if (d <= bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void LevelMap::OnEnable() {
  ReadProgress();
  pressed_ = false;
  StarBook& book = StarBook::Get();
  if (UiText* t = starsText.Get()) t->text = Strings::Number(book.Total());
  if (UiText* t = chestText.Get()) {
    const int due = book.ChestVisitsDue();
    const int more = book.StarsToNextChest();
    t->text = due > 0 ? Strings::Text("map.chestDue") : Strings::Format("map.starsToChest", {{"n", more}});
  }
  FitRange();
  scroll_.Jump(StopY(current_) - kCurrentAt * TrackHeight());
  Layout();
}

void LevelMap::FitRange() {
  scroll_.SetRange(0.0f, std::max(0.0f, StopY(stopCount_ - 1) + topMargin - TrackHeight()));
}

void LevelMap::OnDisable() {
  pressed_ = false;
  scroll_.Release();
}

void LevelMap::HandlePointer(float dt) {
  Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (!canvas) return;
  const glm::vec2 pixels(Input::PointerPosition());
  const glm::vec2 point = canvas->ScreenToCanvas(pixels);
  if (Input::PointerWentDown() && !canvas->ButtonAt(pixels)) {
    // A press on a control (CLOSE) is the control's; anywhere else it takes the track.
    pressed_ = true;
    pressAt_ = point;
    scroll_.Press(point.y);
    return;
  }
  if (!pressed_) return;
  if (Input::PointerCancelled()) {
    pressed_ = false;
    scroll_.Release();
    return;
  }
  if (Input::PointerHeld() || Input::PointerWentUp()) scroll_.Drag(point.y, dt);
  if (Input::PointerWentUp()) {
    pressed_ = false;
    scroll_.Release();
    if (scroll_.Travel() < kTapTravel) Choose(StopAtPoint(pressAt_));
  }
}

void LevelMap::Update() {
  // The map is used from the pause too, where game time stands still.
  const float dt = Time::unscaledDeltaTime;
  HandlePointer(dt);
  if (!gameObject()->activeInHierarchy()) return;  // a tap has closed it
  FitRange();  // the window may have been resized
  scroll_.Step(dt);
  Layout();
}

SceneObject* LevelMap::Pooled(std::vector<Ref<SceneObject>>& pool, size_t i, const Template& t,
                              const Ref<SceneObject>& layer) {
  while (pool.size() <= i) {
    SceneObject* made = t ? Engine::Clone(t, layer.Get()) : nullptr;
    if (!made) return nullptr;
    pool.emplace_back(made);
  }
  SceneObject* o = pool[i].Get();
  if (o && !o->activeSelf()) o->SetActive(true);
  return o;
}

void LevelMap::HideFrom(std::vector<Ref<SceneObject>>& pool, size_t first) {
  for (size_t i = first; i < pool.size(); ++i)
    if (SceneObject* o = pool[i].Get(); o && o->activeSelf()) o->SetActive(false);
}

void LevelMap::Layout() {
  const float height = TrackHeight();
  if (height <= 0.0f || spacing <= 0.0f) return;
  const float scroll = scroll_.Position();
  // One stop beyond each edge, so a disc (and the path to it) slides in rather than appears.
  const int first = std::max(0, FirstStopFrom(scroll) - 1);
  const int last = std::min(stopCount_ - 1, FirstStopFrom(scroll + height));
  StarBook& book = StarBook::Get();
  const auto place = [](SceneObject* o, glm::vec2 at) {
    if (UiRect* r = o ? o->GetComponent<UiRect>() : nullptr) r->SetAnchoredPosition(at);
  };

  size_t nodes = 0, dots = 0, banners = 0;
  for (int i = first; i <= last; ++i) {
    const Stop stop = StopAt(i);
    // A disc (and a world's name) wholly under a bar is left out; the path runs on beneath the bars.
    const float y = StopPosition(i).y;
    const auto clearOfBars = [&](float at, float reach) {
      return at > barBottom - reach && at < height - barTop + reach;
    };
    if (clearOfBars(y, spacing * 0.5f))
      if (SceneObject* o = Pooled(nodes_, nodes++, nodeTemplate, nodeLayer)) {
        place(o, StopPosition(i));
        if (MapNode* node = o->GetComponent<MapNode>()) {
          const auto state = stop.kind == Stop::Kind::Won       ? MapNode::State::Won
                             : stop.kind == Stop::Kind::Current ? MapNode::State::Current
                                                                : MapNode::State::Locked;
          node->Show(state, stop.bonus, stop.bonus ? "B" : std::to_string(stop.number),
                     stop.kind == Stop::Kind::Won && !stop.name.empty() ? book.Best(stop.name) : 0);
        }
      }
    // The path on to the next stop.
    if (i + 1 < stopCount_)
      for (int d = 1; d <= dotsPerGap; ++d) {
        const float along = float(i) + float(d) / float(dotsPerGap + 1);
        if (SceneObject* o = Pooled(dots_, dots++, dotTemplate, dotLayer))
          place(o, {CurveX(along), StopY(i) + (StopY(i + 1) - StopY(i)) * (along - float(i)) - scroll});
      }
    // A world begins: its name across the path, halfway down to the stop before.
    const float bannerY = y - (spacing + worldGap) * 0.5f;
    if (!stop.bonus && WorldOf(stop.number, worlds.Get()).firstLevel == stop.number && clearOfBars(bannerY, 0.0f))
      if (SceneObject* o = Pooled(banners_, banners++, bannerTemplate, bannerLayer)) {
        const UiRect* r = track.Get();
        place(o, {r ? r->Size().x * 0.5f : 0.0f, bannerY});
        if (UiText* t = o->GetComponentInChildren<UiText>()) t->text = WorldOf(stop.number, worlds.Get()).name;
      }
  }
  HideFrom(nodes_, nodes);
  HideFrom(dots_, dots);
  HideFrom(banners_, banners);
}

void LevelMap::Choose(int index) {
  const Stop stop = StopAt(index);
  if (index < 0 || stop.kind == Stop::Kind::Locked) return;
  if (stop.kind == Stop::Kind::Current) {
    PlayCurrent();
    return;
  }
  // A random pick past the end of the levels has nothing to play again.
  Engine* engine = Engine::Current();
  if (stop.name.empty() || !engine || !engine->GetContent().HasTemplate(stop.name)) return;
  NextLoad::Get().AskReplay(stop.name, stop.bonus ? 0 : stop.number);
  PausePanel* pause = PausePanel::Find();
  if (pause && pause->Paused()) {
    pause->GiveUp();  // the level in the scene is an attempt given up
    return;
  }
  if (GameManager* gm = GameManager::Instance()) gm->Replay();
}

void LevelMap::PlayCurrent() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const LevelManager* lm = gm->levelManager.Get();
  if (PausePanel* pause = PausePanel::Find(); pause && pause->Paused()) {
    // The level in the scene is the one played next, unless it is a won level played again for stars.
    if (lm && lm->IsReplay()) {
      pause->GiveUp();
      return;
    }
    Close();
    pause->Resume();
    return;
  }
  // Over the home panel the level waits behind it for PLAY.
  const std::vector<HomePanel*> home = Engine::FindObjectsOfType<HomePanel>();
  if (!home.empty() && gm->CheckState(GameState::Start)) {
    Close();
    home.front()->Play();
    return;
  }
  gm->Replay();
}

void LevelMap::Close() {
  if (Overlay* o = GetComponent<Overlay>()) o->Close();
}

}  // namespace botyard

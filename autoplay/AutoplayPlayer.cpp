#include "autoplay/AutoplayPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"

namespace botyard {

namespace {
constexpr float kSettled = 0.03f;        // launcher this close to the indicator...
constexpr float kFacingAhead = 0.01f;    // ...and turned this little: the throw goes where it was meant
constexpr float kEdgeMargin = 0.08f;     // of the screen width kept clear at both ends of a drag
constexpr double kRelook = 0.2;          // the expert's glance while holding for its moment
constexpr double kLongestHold = 4.0;     // then it lets go as soon as the throw would not lose the level

}  // namespace

AutoplayPlayer::AutoplayPlayer(const AutoplaySkill& skill, uint64_t seed)
    : skill_(skill),
      // A fixed twist of the seed, so this stream never mirrors the engine's, which is seeded with it too.
      random_(seed ^ 0xA5A5F00DC0FFEEull),
      planner_(skill.planning) {}

AutoplayPlayer::~AutoplayPlayer() {
  if (installed_) Input::SetSource(nullptr);
}

void AutoplayPlayer::Install(std::function<void(double)> alsoFeed) {
  installed_ = true;
  Input::SetSource([this, alsoFeed](double time) {
    if (alsoFeed) alsoFeed(time);
    Step(time);
  });
}

float AutoplayPlayer::DragSeconds(float units) const {
  return std::min(skill_.dragMax, skill_.dragBase + skill_.dragPerUnit * std::abs(units));
}

float AutoplayPlayer::Soonest(const FieldView& view, float x) const {
  return DragSeconds(x - view.launcher.indicatorX) + skill_.holdMin + 1.0f / 60.0f;
}

void AutoplayPlayer::Look(double time) {
  readyAt_ = time;
  reaction_ = random_.RangeSingle(skill_.reactionMin, skill_.reactionMax);
}

void AutoplayPlayer::Step(double time) {
  if (skill_.planning == AutoplayPlanning::None) return;
  const FieldView& view = watch_.Look(time);
  tracker_.Observe(view);
  hand_.Step(time);
  if (!view.playing || !view.launcher.present || !view.hook.present || view.launcher.unitsPerPixel <= 0.0f) {
    // Out of play a finger left on the launcher is lifted; then the screens are tapped through.
    phase_ = Phase::Waiting;
    readyAt_ = -1;
    if (hand_.Down() && !tapping_) {
      hand_.Stop();
      if (hand_.CanRelease(time)) hand_.Release(time);
      return;
    }
    tapping_ = tapper_.Step(time, hand_, random_);
    return;
  }
  if (tapping_) {
    tapping_ = tapper_.Step(time, hand_, random_);
    return;
  }
  tapper_.Forget();
  switch (phase_) {
    case Phase::Waiting:
      if (view.hook.out) {
        readyAt_ = -1;
        backAt_ = time;
        return;
      }
      if (readyAt_ < 0) Look(time);
      if (time + 1e-9 >= readyAt_ + reaction_) Decide(view, time);
      return;
    case Phase::Dragging:
      if (hand_.Moving()) return;
      phase_ = Phase::Holding;
      holdFrom_ = time;
      [[fallthrough]];
    case Phase::Holding:
      Hold(view, time);
      return;
  }
}

void AutoplayPlayer::Decide(const FieldView& view, double time) {
  const ThrowPlan plan =
      planner_.Choose(view, tracker_, random_, [&](float x) { return Soonest(view, x); },
                      float(time - backAt_));
  if (!plan.act) {
    Look(time);  // nothing worth a throw: look again after another moment
    return;
  }
  Throw t;
  t.readyAt = readyAt_;
  t.pressAt = time;
  t.targetX = plan.x;
  throws_.push_back(t);
  Aim(view, time, plan.x, false);
}

void AutoplayPlayer::Aim(const FieldView& view, double time, float x, bool reaim) {
  const SeenLauncher& l = view.launcher;
  const float edge = std::max(0.0f, l.range - 0.05f);
  const float aimed = std::clamp(x + random_.RangeSingle(-skill_.aimError, skill_.aimError), -edge, edge);
  Throw& t = throws_.back();
  t.targetX = x;
  t.aimedX = aimed;
  const float units = aimed - l.indicatorX;
  const float w = float(Screen::width), h = float(Screen::height);
  const float margin = kEdgeMargin * w;
  const float pixels = std::clamp(units / l.unitsPerPixel, -(w - 2 * margin), w - 2 * margin);
  glm::vec2 start = hand_.Position();
  if (!reaim) {
    // Lands where the whole drag fits on the screen, low on it where the thumb rests, off any control.
    const float lo = margin + std::max(0.0f, -pixels), hi = w - margin - std::max(0.0f, pixels);
    const float centre = 0.5f * w - 0.5f * pixels;
    start.x = std::clamp(centre + random_.RangeSingle(-0.08f, 0.08f) * w, lo, std::max(lo, hi));
    start.y = random_.RangeSingle(0.22f, 0.32f) * h;
    for (int i = 0; i < 6 && Canvas::AnyTakesPointerAt(start); ++i) start.y += 0.08f * h;
    hand_.Press(start, time);
  }
  glm::vec2 end = start + glm::vec2(pixels, random_.RangeSingle(-0.01f, 0.01f) * h);
  // A finger already near the edge (a drag on from an earlier one) can only go as far as the screen.
  if (end.x < 1.0f || end.x > w - 1.0f || std::abs(pixels) < std::abs(units / l.unitsPerPixel) - 0.5f) t.cutShort = true;
  end.x = std::clamp(end.x, 1.0f, w - 1.0f);
  const float arc = random_.RangeSingle(0.005f, 0.02f) * h * (pixels < 0 ? -1.0f : 1.0f);
  hand_.DragTo(end, time, DragSeconds(units), arc);
  phase_ = Phase::Dragging;
  holdUntil_ = time + DragSeconds(units) + random_.RangeSingle(skill_.holdMin, skill_.holdMax);
  if (!reaim) holdLimit_ = time + kLongestHold;
  nextLook_ = 0;
  if (reaim) ++t.reaims;
}

void AutoplayPlayer::Hold(const FieldView& view, double time) {
  if (!hand_.CanRelease(time)) return;
  if (skill_.planning != AutoplayPlanning::Expert) {
    if (time + 1e-9 >= holdUntil_) Let(view, time);
    return;
  }
  // The expert lets go when the launcher has settled and now is the moment; when the moment has passed it
  // looks again and re-aims, and it never makes a throw that would lose the level.
  if (time < holdFrom_ + skill_.holdMin - 1e-9) return;
  const SeenLauncher& l = view.launcher;
  const bool settled = std::abs(l.x - l.indicatorX) < kSettled && std::abs(l.forward.x) < kFacingAhead;
  const double patience = holdFrom_ + skill_.holdMax - time;
  if (!settled && patience > 0) return;
  const float idle = float(time - backAt_);
  float now = 0;
  if (planner_.ReleaseNow(view, tracker_, float(std::clamp(patience, 0.0, 1.0)), idle, &now)) {
    Let(view, time);
    return;
  }
  if (patience > 0) return;
  if (time >= holdLimit_ && ThrowPlanner::Acceptable(now, 1e6f)) {
    Let(view, time);
    return;
  }
  if (time < nextLook_) return;
  nextLook_ = time + kRelook;
  const ThrowPlan plan = planner_.Choose(view, tracker_, random_, [&](float x) { return Soonest(view, x); }, idle);
  const bool stuck = time >= holdLimit_ && ThrowPlanner::Acceptable(plan.value, 1e6f);
  if ((plan.act || stuck) && std::abs(plan.x - l.indicatorX) > 0.15f) Aim(view, time, plan.x, true);
}

void AutoplayPlayer::Let(const FieldView& view, double time) {
  hand_.Release(time);
  Throw& t = throws_.back();
  t.releaseAt = time;
  t.launcherX = view.launcher.x;
  t.indicatorX = view.launcher.indicatorX;
  t.heldFor = time - holdFrom_;
  phase_ = Phase::Waiting;
  readyAt_ = -1;
}

}  // namespace botyard

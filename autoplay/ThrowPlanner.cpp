#include "autoplay/ThrowPlanner.h"

#include <algorithm>
#include <cmath>

namespace botyard {

namespace {
constexpr float kPlaceStep = 0.1f;   // places along the launcher's track tried
constexpr float kDelayStep = 0.1f;   // release moments tried
constexpr float kWaitWindow = 1.5f;  // how far ahead the expert is willing to time a throw
constexpr float kWaitCost = 2.0f;    // worth lost per second of waiting: the robots keep coming
constexpr float kFlightCost = 1.5f;  // worth lost per second the hook is away
// A careful look tries every touch distance with the release a little early, on time and a little late.
constexpr float kTouches[] = {0.7f, 0.85f, 1.0f, 1.15f};
constexpr int kLateFrames[] = {-2, 0, 2};
constexpr int kShortlist = 12;       // quick guesses tried again carefully
constexpr float kHitDamage = 0.5f;   // tower health a robot takes when it arrives
constexpr float kLost = -1000.0f;
constexpr float kWasted = -2.0f;     // a throw that catches nothing costs only its time
constexpr float kGhost = -300.0f;
constexpr float kStuck = 10.0f;      // the factory's worth lost when no robot that comes can be matched
constexpr float kIdleEagerness = 1.5f;  // worth per second without a throw that the expert gives up
constexpr float kEager = 3.0f;          // the first seconds without a throw cost nothing
constexpr float kMostEager = -25.0f;    // short of any real risk of losing the level
// How much nearer its tower a robot of a new colour must be for the casual player to go for it instead of
// one whose colour already waits in the factory.
constexpr float kCasualColourSeconds = 20.0f;

int EmptyInRow(const std::vector<PlaceableObjectType>& row) {
  return int(std::count(row.begin(), row.end(), PlaceableObjectType::empty));
}

GridModel FactoryNow(const FieldView& view) { return GridModel(view.row, view.emptyTiles - EmptyInRow(view.row)); }

// Hits the towers can still take without the level being lost.
int HitsLeft(const FieldView& view) { return int(std::ceil(view.towerHealth / kHitDamage - 1e-3f)) - 1; }

float Flight(const FieldView& view) {
  return view.hook.speed > 0.0f ? 2.0f * view.hook.reach / view.hook.speed + 0.3f : 2.0f;
}

int Frames(float seconds) { return int(std::lround(seconds / RobotForecast::kFrame)); }
}  // namespace

ThrowLine ThrowPlanner::LineAt(const FieldView& view, float x) {
  ThrowLine line;
  line.start = {view.launcher.holderX + x, view.launcher.position.z};
  line.dir = {0.0f, 1.0f};
  line.reach = view.hook.reach;
  line.speed = view.hook.speed;
  return line;
}

ThrowLine ThrowPlanner::LineNow(const FieldView& view) {
  ThrowLine line = LineAt(view, view.launcher.x);
  line.start = {view.launcher.position.x, view.launcher.position.z};
  const glm::vec2 f(view.launcher.forward.x, view.launcher.forward.z);
  if (glm::length(f) > 1e-4f) line.dir = glm::normalize(f);
  return line;
}

ThrowPlan ThrowPlanner::Choose(const FieldView& view, const RobotTracker& tracker, RandomStream& random,
                               const Soonest& soonest, float idle) const {
  const float edge = std::max(0.0f, view.launcher.range - kPlaceStep);
  switch (planning_) {
    case AutoplayPlanning::None: return {};
    case AutoplayPlanning::Random: return {true, random.RangeSingle(-edge, edge), 0.0f, 0.0f, 0};
    case AutoplayPlanning::Casual: return ChooseCasual(view, tracker);
    case AutoplayPlanning::Greedy: return ChooseGreedy(view, tracker);
    case AutoplayPlanning::Expert: return ChooseExpert(view, tracker, soonest, idle);
  }
  return {};
}

ThrowPlan ThrowPlanner::ChooseCasual(const FieldView& view, const RobotTracker& tracker) const {
  // The robot nearest its tower, where it stands now; one of a colour already waiting in the factory
  // first, if there is one in reach; with the factory down to one free tile, only one that makes a match.
  const float edge = std::max(0.0f, view.launcher.range - kPlaceStep);
  const ThrowLine line = LineAt(view, 0.0f);
  const GridModel grid = FactoryNow(view);
  ThrowPlan plan;
  float best = RobotTracker::kInfinity;
  for (const TrackedRobot& r : tracker.Robots()) {
    if (r.dyingSince >= 0.0) continue;
    const float x = r.position.x - view.launcher.holderX;
    const float ahead = r.position.z - line.start.y;
    if (std::abs(x) > edge + 0.5f || ahead < 0.5f || ahead > line.reach + 0.5f) continue;
    // With one tile left, only a robot that finishes a match is taken.
    if (grid.Empty() <= 1 && grid.Count(r.colour) < 2) continue;
    const float t = tracker.TimeToTower(r) + (grid.Count(r.colour) > 0 ? 0.0f : kCasualColourSeconds);
    if (!plan.act || t < best) {
      best = t;
      plan = {true, std::clamp(x, -edge, edge), 0.0f, 0.0f, 1};
    }
  }
  return plan;
}

ThrowPlan ThrowPlanner::ChooseGreedy(const FieldView& view, const RobotTracker& tracker) const {
  const float edge = std::max(0.0f, view.launcher.range - kPlaceStep);
  const RobotForecast standing(tracker, Flight(view), false);
  ThrowPlan best;
  for (float x = -edge; x <= edge + 1e-4f; x += kPlaceStep) {
    const ThrowOutcome o = ThrowSim::Run(LineAt(view, x), standing, 0, view.emptyTiles);
    if (o.caught.empty() || o.ghosts > 0) continue;
    GridModel grid = FactoryNow(view);
    const bool joins = grid.Count(o.colour) > 0;
    bool matched = false;
    for (size_t i = 0; i < o.caught.size(); ++i) matched = grid.Place(o.colour) || matched;
    if (grid.Full()) continue;  // it sees a throw that fills the factory, not the one after it
    const float value = float(o.caught.size()) * (joins ? 3.0f : 1.0f) + (matched ? 3.0f : 0.0f);
    // Of equal throws, the one the launcher reaches soonest.
    const float nearer = -0.01f * std::abs(x - view.launcher.x);
    if (!best.act || value + nearer > best.value) best = {true, x, 0.0f, value + nearer, int(o.caught.size())};
  }
  return best;
}

float ThrowPlanner::Pressure(const GridModel& grid, const int (&supply)[GridModel::kColours],
                             unsigned colours) const {
  static constexpr float kFree[] = {1000.0f, 30.0f, 10.0f, 3.0f, 1.0f};
  const int free = grid.Empty();
  float p = free < 5 ? kFree[free] : 0.0f;
  float share[GridModel::kColours] = {}, total = 0.0f;
  for (int c = 0; c < GridModel::kColours; ++c) {
    const int k = grid.Count(PlaceableObjectType(c));
    // A robot waiting for partners that are not on the field holds its tile for a long time.
    if (k == 1) p += 3.0f + (supply[c] < 2 ? 6.0f : 0.0f);
    if (k == 2) p += 1.0f + (supply[c] < 1 ? 6.0f : 0.0f);
    if (colours & (1u << unsigned(c))) total += share[c] = float(supply[c]) + 0.5f;
  }
  // A colour needs as many free tiles as robots it lacks for a match (the hook brings no more robots than
  // there are free tiles): with too few, every robot of it the hook takes only fills the factory further.
  float stuck = 0.0f;
  for (int c = 0; c < GridModel::kColours; ++c)
    if (share[c] > 0.0f && 3 - grid.Count(PlaceableObjectType(c)) > free) stuck += share[c];
  if (total > 0.0f) p += kStuck * stuck / total;
  return p;
}

float ThrowPlanner::Judge(const ThrowOutcome& o, const FieldView& view, const RobotTracker& tracker,
                          const RobotForecast& forecast) const {
  if (o.caught.empty()) return kWasted;
  // A robot taken as it bursts stays on the hook's list for good: the hook then counts it as caught, and
  // with one tile free it refuses every robot for the rest of the level.
  if (o.ghosts > 0) return kGhost;
  int supplyBefore[GridModel::kColours] = {};
  for (size_t i = 0; i < forecast.Count(); ++i)
    if (forecast.Colour(i) != PlaceableObjectType::empty) ++supplyBefore[size_t(forecast.Colour(i))];
  int supplyAfter[GridModel::kColours];
  std::copy(std::begin(supplyBefore), std::end(supplyBefore), supplyAfter);
  // Tried thousands of times a look: the models keep their room from one throw to the next.
  thread_local GridModel before, after;
  before.Reset(view.row, view.emptyTiles - EmptyInRow(view.row));
  after = before;
  bool matched = false;
  for (int i : o.caught) {
    --supplyAfter[size_t(forecast.Colour(size_t(i)))];
    matched = after.Place(forecast.Colour(size_t(i))) || matched;
  }
  if (after.Full()) return kLost;
  const int hitsLeft = HitsLeft(view);
  // A robot that will reach the tower soon is worth more the fewer hits the tower has left.
  const float hitCost = hitsLeft <= 0 ? 300.0f : 100.0f / float(hitsLeft + 1);
  float value = 0.0f;
  for (int i : o.caught) {
    const float untilTower = tracker.TimeToTower(tracker.Robots()[size_t(i)]);
    value += 10.0f + hitCost * std::exp(-untilTower / 10.0f);
  }
  if (matched) value += 14.0f;
  const unsigned colours = tracker.ColoursSeen();
  value -= Pressure(after, supplyAfter, colours) - Pressure(before, supplyBefore, colours);
  return value - kFlightCost * o.seconds;
}

float ThrowPlanner::Worth(const FieldView& view, const RobotTracker& tracker, const RobotForecast& forecast,
                          const ThrowLine& line, int delayFrames, bool careful) const {
  if (!careful) return Judge(ThrowSim::Run(line, forecast, delayFrames, view.emptyTiles), view, tracker, forecast);
  // The throw as it may turn out: robots a little nearer or farther than they seem, the hand a frame or two
  // early or late. A throw is worth what its turns give on average, so one that may lose the level is made
  // only to save it from a loss at the tower.
  float sum = 0.0f;
  int turns = 0, lost = 0;
  for (float touch : kTouches)
    for (int late : kLateFrames) {
      const float v = Judge(ThrowSim::Run(line, forecast, std::max(0, delayFrames + late), view.emptyTiles, touch),
                            view, tracker, forecast);
      sum += v;
      lost += v <= kLost;
      ++turns;
    }
  return lost == turns ? kLost : sum / float(turns);
}

ThrowPlan ThrowPlanner::ChooseExpert(const FieldView& view, const RobotTracker& tracker,
                                     const Soonest& soonest, float idle) const {
  const float edge = std::max(0.0f, view.launcher.range - kPlaceStep);
  float latest = 0.0f;
  for (float x = -edge; x <= edge + 1e-4f; x += kPlaceStep) latest = std::max(latest, soonest(x));
  const RobotForecast forecast(tracker, latest + kWaitWindow + Flight(view) + 0.1f, true);
  // A quick look at every place and moment, then a careful one at the best of them.
  thread_local std::vector<ThrowPlan> quick;  // keeps its room from one look to the next
  quick.clear();
  for (float x = -edge; x <= edge + 1e-4f; x += kPlaceStep) {
    const ThrowLine line = LineAt(view, x);
    const float first = soonest(x);
    for (float wait = 0.0f; wait <= kWaitWindow + 1e-4f; wait += kDelayStep) {
      const float delay = first + wait;
      const float value = Worth(view, tracker, forecast, line, Frames(delay), false) - kWaitCost * wait;
      if (value > kLost) quick.push_back({true, x, delay, value, 0});
    }
  }
  std::sort(quick.begin(), quick.end(), [](const ThrowPlan& a, const ThrowPlan& b) { return a.value > b.value; });
  if (quick.size() > size_t(kShortlist)) quick.resize(size_t(kShortlist));
  ThrowPlan best;
  best.value = -1e9f;
  for (ThrowPlan& p : quick) {
    const float wait = p.delay - soonest(p.x);
    p.value = Worth(view, tracker, forecast, LineAt(view, p.x), Frames(p.delay), true) - kWaitCost * wait;
    if (p.value > best.value) best = p;
  }
  best.act = Acceptable(best.value, idle);
  if (best.act) best.robots = int(ThrowSim::Run(LineAt(view, best.x), forecast, Frames(best.delay), view.emptyTiles).caught.size());
  return best;
}

bool ThrowPlanner::Acceptable(float value, float idle) {
  // Waiting for a better throw only pays for a while: the robots keep coming, and every one of them has to
  // be caught some time. A throw that loses the level however it turns out is never made.
  return value > kLost && value > std::clamp(kEager - kIdleEagerness * idle, kMostEager, 0.0f);
}

bool ThrowPlanner::ReleaseNow(const FieldView& view, const RobotTracker& tracker, float horizon, float idle,
                              float* valueNow) const {
  const RobotForecast forecast(tracker, horizon + Flight(view) + 0.1f, true);
  const ThrowLine line = LineNow(view);
  const float now = Worth(view, tracker, forecast, line, 0, true);
  if (valueNow) *valueNow = now;
  if (!Acceptable(now, idle)) return false;
  // The first later moment that beats now settles it: waiting it is.
  for (float wait = kDelayStep; wait <= horizon + 1e-4f; wait += kDelayStep)
    if (now < Worth(view, tracker, forecast, line, Frames(wait), true) - kWaitCost * wait - 0.25f) return false;
  return true;
}

}  // namespace botyard

#include "platform/animation/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "platform/animation/AnimationChannel.h"
#include "platform/animation/AnimationState.h"
#include "platform/animation/AnimationTransition.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace botyard {

namespace {

enum class ParameterKind { Integer, Float, Bool };

struct Parameter {
  ParameterKind kind = ParameterKind::Integer;
  double value = 0.0;
};

json ParameterJson(const Parameter& p) {
  switch (p.kind) {
    case ParameterKind::Integer: return int64_t(p.value);
    case ParameterKind::Float: return float(p.value);
    case ParameterKind::Bool: return p.value != 0.0;
  }
  return nullptr;
}

size_t Hash(const json& j) { return std::hash<json>{}(j); }

constexpr int kRest = -1;  // no state entered yet: nothing plays

using StateList = std::vector<AnimationState>;

// States parsed from the same JSON are the same states: every robot cloned from one template shares one
// list, so a track it samples is the one its neighbours sampled a moment ago (AnimationTrack::Sample keeps
// those). Only lists read without a problem are shared, so a broken one is still reported for each reader.
// Held weakly: a list goes when its last controller does.
std::shared_ptr<const StateList> SharedStates(const json& j, size_t hash,
                                              const std::function<std::shared_ptr<const StateList>()>& parse) {
  struct Entry {
    size_t hash;
    json source;
    std::weak_ptr<const StateList> states;
  };
  static std::vector<Entry> entries;
  for (Entry& e : entries)
    if (e.hash == hash && e.source == j)
      if (std::shared_ptr<const StateList> kept = e.states.lock()) return kept;
  std::shared_ptr<const StateList> made = parse();
  if (!made) return nullptr;
  std::erase_if(entries, [](const Entry& e) { return e.states.expired(); });
  entries.push_back({hash, j, made});
  return made;
}

}  // namespace

struct AnimationController::Impl {
  // Authored content as last parsed, with the hash of the JSON it came from: a field changed in code after
  // loading is parsed again.
  std::vector<std::pair<std::string, Parameter>> defaults;
  std::shared_ptr<const StateList> states = std::make_shared<const StateList>();
  std::vector<AnimationTransition> transitionList;
  std::optional<size_t> parametersHash, statesHash, transitionsHash;

  std::map<std::string, Parameter> params;

  // Bound at Start.
  bool started = false;
  std::vector<AnimationChannel> channels;
  std::vector<std::vector<int>> trackChannel;  // [state][track] -> channel, -1 when the track is unusable
  std::vector<std::vector<char>> animates;     // [state][channel]
  struct BoundTransition {
    const AnimationTransition* def;
    int to;
    // Whether `from` names each state, by index, and rest: saves comparing names every frame.
    std::vector<char> fromState;
    bool fromRest = true;
    // Per condition, the parameter it reads; null until the parameter exists (it reads 0 until then).
    // The map's nodes never move nor go away, so a slot once found stays good.
    std::vector<const Parameter*> slots;
  };
  std::vector<BoundTransition> bound;
  bool anyAtEnd = false;  // some transition waits for the end of its state, so time alone can fire it
  // The last evaluation fired nothing, and neither the state nor any parameter has changed since: the next
  // one would fire nothing either. Most robots stand or walk for seconds between two changes.
  bool settled = false;

  int current = kRest;
  int applied = kRest;  // the state whose tracks were last written
  double time = 0.0;
  bool entered = false;  // entered since the last Update: that Update shows the state's first frame
  bool changed = false;  // the state changed since the last Update
  float blend = 0.0f;
  bool blending = false;
  std::vector<int> fadingOut;          // channels easing back to rest during a blend
  std::vector<AnimatedValue> blendFrom;  // per channel, the pose when the blend began
  std::string currentName;
  std::optional<std::string> pendingPlay;  // Play before Start
  std::set<std::string> reportedUnknown;

  void ParseParameters(const json& j, LoadContext& ctx) {
    settled = false;
    parametersHash = Hash(j);
    defaults.clear();
    if (!j.is_object()) {
      ctx.Error("expected an object of parameter names and default values");
      return;
    }
    for (auto& [name, value] : j.items()) {
      Parameter p;
      if (value.is_boolean()) p = {ParameterKind::Bool, value.get<bool>() ? 1.0 : 0.0};
      else if (value.is_number_integer()) p = {ParameterKind::Integer, double(value.get<int64_t>())};
      else if (value.is_number()) p = {ParameterKind::Float, value.get<double>()};
      else {
        auto where = ctx.Where("." + name);
        ctx.Error("a parameter's default is an integer, a number or true/false");
        continue;
      }
      defaults.emplace_back(name, p);
      // Values set in code before the defaults were read win.
      params.try_emplace(name, p);
    }
  }
  void ParseStates(const json& j, LoadContext& ctx) {
    statesHash = Hash(j);
    bool clean = true;
    auto parse = [&]() -> std::shared_ptr<const StateList> {
      auto list = std::make_shared<StateList>();
      const int before = ctx.ErrorCount();
      FieldCodec<StateList>::Read(*list, j, ctx);
      bool hasEmpty = std::any_of(list->begin(), list->end(), [](auto& s) { return s.name.empty(); });
      if (!hasEmpty) list->emplace_back();
      clean = ctx.ErrorCount() == before;
      states = std::move(list);
      return clean ? states : nullptr;
    };
    if (std::shared_ptr<const StateList> shared = SharedStates(j, *statesHash, parse)) states = std::move(shared);
  }
  void ParseTransitions(const json& j, LoadContext& ctx) {
    transitionsHash = Hash(j);
    transitionList.clear();
    FieldCodec<std::vector<AnimationTransition>>::Read(transitionList, j, ctx);
  }
  void RefreshParameters(const AnimationController& c, LoadContext& ctx) {
    if (parametersHash && *parametersHash == Hash(c.parameters)) return;
    auto where = ctx.Where(".parameters");
    ParseParameters(c.parameters, ctx);
  }
  // Before Start, a Get or Set takes up parameters declared in code.
  void RefreshParametersBeforeStart(const AnimationController& c) {
    if (started || (parametersHash && *parametersHash == Hash(c.parameters))) return;
    LoadContext ctx = ContextFor(c);
    auto where = ctx.Where("AnimationController");
    RefreshParameters(c, ctx);
  }
  static LoadContext ContextFor(const AnimationController& c) {
    return LoadContext(nullptr, c.gameObject() ? c.gameObject()->Path() : std::string("?"));
  }

  int FindState(const std::string& name) const {
    const StateList& stateList = *states;
    for (size_t i = 0; i < stateList.size(); ++i)
      if (stateList[i].name == name) return int(i);
    return -1;
  }

  bool ComesFrom(const BoundTransition& t) const {
    if (current == kRest) return t.fromRest;
    if (size_t(current) < t.fromState.size()) return t.fromState[size_t(current)];
    return *t.def->from == currentName;
  }
  void Bind(SceneObject& self, LoadContext& ctx);
  void Enter(int state, float blendSeconds);
  void EvaluateTransitions();
  void Apply();
  double Value(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? 0.0 : it->second.value;
  }
  void Set(const std::string& name, ParameterKind kind, double value) {
    settled = false;
    auto [it, added] = params.try_emplace(name, Parameter{kind, value});
    if (!added) it->second.value = it->second.kind == ParameterKind::Bool ? (value != 0.0 ? 1.0 : 0.0) : value;
  }
};

void AnimationController::Impl::Bind(SceneObject& self, LoadContext& ctx) {
  const StateList& stateList = *states;
  channels.clear();
  trackChannel.assign(stateList.size(), {});
  for (size_t s = 0; s < stateList.size(); ++s) {
    const AnimationState& state = stateList[s];
    trackChannel[s].assign(state.tracks.size(), -1);
    for (size_t k = 0; k < state.tracks.size(); ++k) {
      const AnimationTrack& track = state.tracks[k];
      auto where = ctx.Where("." + track.origin);
      SceneObject* target = track.target.empty() ? &self : self.FindChild(track.target);
      if (!target) {
        ctx.Error("no child \"" + track.target + "\" to animate");
        continue;
      }
      if (track.property == AnimatedProperty::Active && target == &self) {
        ctx.Error("an active track may not switch the controller's own object off");
        continue;
      }
      auto found = std::find_if(channels.begin(), channels.end(),
                                [&](const AnimationChannel& c) { return c.Is(target, track.property); });
      if (found == channels.end()) {
        std::string problem;
        std::optional<AnimationChannel> channel = AnimationChannel::Bind(target, track.property, problem);
        if (!channel) {
          ctx.Error(problem);
          continue;
        }
        channels.push_back(*channel);
        found = channels.end() - 1;
      }
      trackChannel[s][k] = int(found - channels.begin());
    }
  }
  animates.assign(stateList.size(), std::vector<char>(channels.size(), 0));
  for (size_t s = 0; s < stateList.size(); ++s)
    for (int ch : trackChannel[s])
      if (ch >= 0) animates[s][size_t(ch)] = 1;
  blendFrom.assign(channels.size(), {});

  bound.clear();
  settled = false;
  anyAtEnd = false;
  for (const AnimationTransition& t : transitionList) {
    auto where = ctx.Where("." + t.origin);
    int to = FindState(t.to);
    if (to < 0) {
      ctx.Error("no state \"" + t.to + "\" to go to; skipped");
      continue;
    }
    if (t.from && FindState(*t.from) < 0) {
      ctx.Error("no state \"" + *t.from + "\" to come from; skipped");
      continue;
    }
    BoundTransition b;
    b.def = &t;
    b.to = to;
    if (t.from) {
      b.fromRest = t.from->empty();
      for (const AnimationState& s : stateList) b.fromState.push_back(s.name == *t.from);
    }
    for (const auto& c : t.when) {
      auto it = params.find(c.parameter);
      if (it == params.end()) ctx.Error("parameter \"" + c.parameter + "\" is not declared; it reads 0");
      b.slots.push_back(it == params.end() ? nullptr : &it->second);
    }
    anyAtEnd = anyAtEnd || t.atEnd;
    bound.push_back(std::move(b));
  }
}

void AnimationController::Impl::Enter(int state, float blendSeconds) {
  settled = false;
  current = state;
  currentName = (*states)[size_t(state)].name;
  time = 0.0;
  entered = true;
  changed = true;
  blend = blendSeconds;
}

void AnimationController::Impl::EvaluateTransitions() {
  const AnimationState* state = current == kRest ? nullptr : &(*states)[size_t(current)];
  float length = state ? state->length : 0.0f;
  for (BoundTransition& t : bound) {
    // Rest is the unplayed empty state, so "from": "" covers it too.
    if (t.def->from && !ComesFrom(t)) continue;
    if (t.def->atEnd && time < double(length)) continue;
    bool holds = true;
    for (size_t i = 0; i < t.def->when.size() && holds; ++i) {
      const Parameter*& slot = t.slots[i];
      if (!slot) {
        auto it = params.find(t.def->when[i].parameter);
        if (it != params.end()) slot = &it->second;
      }
      holds = t.def->when[i].Holds(slot ? slot->value : 0.0);
    }
    if (!holds) continue;
    if (t.to != current) Enter(t.to, t.def->blend);
    else settled = !anyAtEnd;
    return;
  }
  settled = !anyAtEnd;
}

void AnimationController::Impl::Apply() {
  if (changed) {
    changed = false;
    // What the new state does not animate goes back to rest: at once, or over the blend.
    std::vector<int> leaving;
    auto leaves = [&](int ch) {
      bool kept = current != kRest && animates[size_t(current)][size_t(ch)];
      if (!kept && std::find(leaving.begin(), leaving.end(), ch) == leaving.end()) leaving.push_back(ch);
    };
    if (applied != kRest)
      for (size_t ch = 0; ch < channels.size(); ++ch)
        if (animates[size_t(applied)][ch]) leaves(int(ch));
    for (int ch : fadingOut) leaves(ch);
    if (blend > 0.0f) {
      for (size_t ch = 0; ch < channels.size(); ++ch) blendFrom[ch] = channels[ch].Read();
      fadingOut = std::move(leaving);
      blending = true;
    } else {
      for (int ch : leaving) channels[size_t(ch)].Write(channels[size_t(ch)].Rest());
      fadingOut.clear();
      blending = false;
    }
    applied = current;
  }

  float u = blending ? std::clamp(float(time / double(blend)), 0.0f, 1.0f) : 1.0f;
  auto blended = [&](int ch, const AnimatedValue& target) {
    const AnimationChannel& c = channels[size_t(ch)];
    // The active flag switches when the blend begins.
    if (u >= 1.0f || c.Property() == AnimatedProperty::Active) return target;
    return Mix(blendFrom[size_t(ch)], target, u);
  };
  for (int ch : fadingOut) channels[size_t(ch)].Write(blended(ch, channels[size_t(ch)].Rest()));
  if (u >= 1.0f) {
    fadingOut.clear();
    blending = false;
  }
  if (current == kRest) return;
  const AnimationState& state = (*states)[size_t(current)];
  float local = state.LocalTime(time);
  // A player who asked for less motion sees no looping pulse (scale) or bob (an offset from rest): those
  // tracks hold the rest pose. Moments played once (a punch, a pop-in) and walks or spins still play.
  const bool still = state.loop && Accessibility::ReduceMotion();
  for (size_t k = 0; k < state.tracks.size(); ++k) {
    int ch = trackChannel[size_t(current)][k];
    if (ch < 0) continue;
    const AnimationTrack& track = state.tracks[k];
    if (still && (track.property == AnimatedProperty::LocalScale ||
                  (track.property == AnimatedProperty::LocalPosition && track.additive))) {
      channels[size_t(ch)].Write(blended(ch, channels[size_t(ch)].Rest()));
      continue;
    }
    AnimatedValue v = track.Sample(local);
    if (track.additive) v = channels[size_t(ch)].OnRest(v);
    channels[size_t(ch)].Write(blended(ch, v));
  }
}

AnimationController::AnimationController() : impl_(new Impl) {}
AnimationController::~AnimationController() { delete impl_; }

void AnimationController::SetInteger(const std::string& name, int value) {
  impl_->RefreshParametersBeforeStart(*this);
  impl_->Set(name, ParameterKind::Integer, value);
}
int AnimationController::GetInteger(const std::string& name) const {
  impl_->RefreshParametersBeforeStart(*this);
  // A parameter authored as a float may hold anything a double does: truncated, and held inside int's range
  // before the conversion.
  const double v = impl_->Value(name);
  if (std::isnan(v)) return 0;
  return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}
void AnimationController::SetFloat(const std::string& name, float value) {
  impl_->RefreshParametersBeforeStart(*this);
  impl_->Set(name, ParameterKind::Float, value);
}
float AnimationController::GetFloat(const std::string& name) const {
  impl_->RefreshParametersBeforeStart(*this);
  return float(impl_->Value(name));
}
void AnimationController::SetBool(const std::string& name, bool value) {
  impl_->RefreshParametersBeforeStart(*this);
  impl_->Set(name, ParameterKind::Bool, value ? 1.0 : 0.0);
}
bool AnimationController::GetBool(const std::string& name) const {
  impl_->RefreshParametersBeforeStart(*this);
  return impl_->Value(name) != 0.0;
}

void AnimationController::Play(const std::string& stateName) {
  Impl& m = *impl_;
  if (!m.started) {
    m.pendingPlay = stateName;
    m.currentName = stateName;
    return;
  }
  int state = m.FindState(stateName);
  if (state < 0) {
    if (m.reportedUnknown.insert(stateName).second) {
      LoadContext ctx = Impl::ContextFor(*this);
      auto where = ctx.Where("AnimationController");
      ctx.Error("no state \"" + stateName + "\" to play");
    }
    return;
  }
  m.Enter(state, 0.0f);
}

const std::string& AnimationController::CurrentState() const {
  return impl_->started || impl_->pendingPlay ? impl_->currentName : initial;
}

float AnimationController::StateTime() const { return float(impl_->time); }

void AnimationController::Start() {
  Impl& m = *impl_;
  LoadContext ctx = Impl::ContextFor(*this);
  auto where = ctx.Where("AnimationController");
  m.RefreshParameters(*this, ctx);
  // Content set in code is read here, named as content names it ("AnimationController.states[0]...").
  if (!m.statesHash || *m.statesHash != Hash(states)) {
    ctx.SetField(this, &states, ctx.WhereText().size());
    auto w = ctx.Where(".states");
    m.ParseStates(states, ctx);
  }
  if (!m.transitionsHash || *m.transitionsHash != Hash(transitions)) {
    ctx.SetField(this, &transitions, ctx.WhereText().size());
    auto w = ctx.Where(".transitions");
    m.ParseTransitions(transitions, ctx);
  }
  ctx.SetField(nullptr, nullptr);
  m.Bind(*gameObject(), ctx);
  m.started = true;
  m.currentName.clear();

  std::optional<std::string> first = m.pendingPlay;
  if (!first && !initial.empty()) first = initial;
  m.pendingPlay.reset();
  if (!first) return;
  int state = m.FindState(*first);
  if (state < 0) {
    ctx.Error("no state \"" + *first + "\" to start in; it starts at rest");
    return;
  }
  m.Enter(state, 0.0f);
}

void AnimationController::Update() {
  Impl& m = *impl_;
  if (!m.started) return;
  if (!m.entered) m.time += unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  if (!m.settled) m.EvaluateTransitions();
  m.Apply();
  m.entered = false;
}

struct AnimationController::ContentFields {
  static void ReadParameters(AnimationController& a, const json& j, LoadContext& ctx) {
    a.parameters = j;
    a.impl_->ParseParameters(j, ctx);
  }
  static void ReadStates(AnimationController& a, const json& j, LoadContext& ctx) {
    a.states = j;
    a.impl_->ParseStates(j, ctx);
  }
  static void ReadTransitions(AnimationController& a, const json& j, LoadContext& ctx) {
    a.transitions = j;
    a.impl_->ParseTransitions(j, ctx);
  }
  // Live values, so that a watch on the parameters follows the game.
  static json WriteParameters(const AnimationController& a) {
    if (a.impl_->params.empty()) return a.parameters;
    json out = json::object();
    for (auto& [name, p] : a.impl_->params) out[name] = ParameterJson(p);
    return out;
  }
  static json WriteStates(const AnimationController& a) { return a.states; }
  static json WriteTransitions(const AnimationController& a) { return a.transitions; }
};

BOTYARD_COMPONENT(AnimationController) {
  using F = AnimationController::ContentFields;
  // Kept as written and parsed as they are read, so that their problems are reported with the file.
  t.Field("parameters", &F::ReadParameters, &F::WriteParameters, [] { return std::string("{name: default}"); });
  t.Field("states", &F::ReadStates, &F::WriteStates, &FieldCodec<std::vector<AnimationState>>::Name);
  t.Field("transitions", &F::ReadTransitions, &F::WriteTransitions, &FieldCodec<std::vector<AnimationTransition>>::Name);
  t.Field("initial", &AnimationController::initial);
  t.Field("unscaledTime", &AnimationController::unscaledTime);
}

}  // namespace botyard

/*
 * Reads, writes and evaluates the conditions of transitions, and completes a transition after
 * loading. Read checks a condition's shape, operator and value in turn and stores nothing until
 * all three pass, so a rejected one leaves the output untouched. Holds then compares a parameter's
 * number with the stored value.
 */
#include "platform/animation/AnimationTransition.h"

#include <algorithm>
#include <utility>

#include "platform/core/LoadContext.h"

namespace botyard {

using json = nlohmann::json;

namespace {

// Searched by text in Read and by operator in Write. Write uses its match directly, so each
// CompareOp needs an entry here.
constexpr std::pair<const char*, CompareOp> kOps[] = {{"==", CompareOp::Equal},        {"!=", CompareOp::NotEqual},
                                                      {">", CompareOp::Greater},       {"<", CompareOp::Less},
                                                      {">=", CompareOp::GreaterEqual}, {"<=", CompareOp::LessEqual}};

}  // namespace

bool AnimationTransition::Condition::Holds(double v) const {
  switch (op) {
    // Equality is exact, with no tolerance, which suits integers and bools better than computed
    // fractions.
    case CompareOp::Equal: return v == value;
    case CompareOp::NotEqual: return v != value;
    case CompareOp::Greater: return v > value;
    case CompareOp::Less: return v < value;
    case CompareOp::GreaterEqual: return v >= value;
    case CompareOp::LessEqual: return v <= value;
  }
  return false;
}

void FieldCodec<AnimationTransition::Condition>::Read(AnimationTransition::Condition& out, const json& c,
                                                    LoadContext& ctx) {
  if (!c.is_array() || c.size() != 3 || !c[0].is_string() || !c[1].is_string()) {
    ctx.Error("a condition is [\"parameter\", op, value]");
    return;
  }
  auto op = std::find_if(std::begin(kOps), std::end(kOps), [&](auto& e) { return c[1].get<std::string>() == e.first; });
  if (op == std::end(kOps)) {
    ctx.Error("unknown comparison \"" + c[1].get<std::string>() + "\" (==, !=, >, <, >=, <=)");
    return;
  }
  if (!c[2].is_boolean() && !c[2].is_number()) {
    ctx.Error("a condition compares with a number or true/false");
    return;
  }
  out.parameter = c[0].get<std::string>();
  out.op = op->second;
  // Bools become numbers so that Holds needs one kind of comparison: true matches a parameter of
  // 1.
  out.value = c[2].is_boolean() ? (c[2].get<bool>() ? 1.0 : 0.0) : c[2].get<double>();
}

json FieldCodec<AnimationTransition::Condition>::Write(const AnimationTransition::Condition& c) {
  auto op = std::find_if(std::begin(kOps), std::end(kOps), [&](auto& e) { return e.second == c.op; });
  // A condition authored with true is written back with 1.0, which Read turns into the same
  // condition.
  return json::array({c.parameter, op->first, c.value});
}

bool AnimationTransition::Finish(AnimationTransition& transition, LoadContext& ctx) {
  transition.origin = ctx.FieldPath();
  if (transition.blend < 0.0f) {
    auto where = ctx.Where(".blend");
    ctx.Error("\"blend\" is a number of seconds, 0 or more");
    transition.blend = 0.0f;
  }
  return true;
}

}  // namespace botyard

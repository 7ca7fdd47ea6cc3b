#pragma once
// A way out of a state: to a target state once every condition on the parameters holds.
//
//   {"from": "Closed", "to": "Open", "when": [["state", "==", 0]], "blend": 0.25}
//   {"from": "", "to": "Idle", "atEnd": true}
//
// `from` absent: from any state. `atEnd`: only once the state has played its length. `blend`: seconds over
// which the pose moves from where it was to the target state's tracks (0: at once). Read as a record: a
// transition with a broken target, source or condition is left out, since firing it without the condition
// would be wrong; a bad blend or atEnd is reported and left at its default.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Record.h"

namespace botyard {

enum class CompareOp { Equal, NotEqual, Greater, Less, GreaterEqual, LessEqual };

struct AnimationTransition {
  // ["param", op, value]; bools compare as 0 and 1.
  struct Condition {
    std::string parameter;
    CompareOp op = CompareOp::Equal;
    double value = 0.0;
    bool Holds(double parameterValue) const;
  };

  std::optional<std::string> from;  // none: any state
  std::string to;
  std::vector<Condition> when;
  bool atEnd = false;
  float blend = 0.0f;
  std::string origin;  // "transitions[2]", for messages

  static bool Finish(AnimationTransition& transition, LoadContext& ctx);
};

template <>
struct FieldCodec<AnimationTransition::Condition> {
  static void Read(AnimationTransition::Condition& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimationTransition::Condition& c);
  static std::string Name() { return "[parameter, op, value]"; }
};

BOTYARD_RECORD(AnimationTransition) {
  r.Strict("from", &AnimationTransition::from);
  r.Required("to", &AnimationTransition::to);
  r.Strict("when", &AnimationTransition::when);
  r.Field("atEnd", &AnimationTransition::atEnd);
  r.Field("blend", &AnimationTransition::blend);
  r.Finish(&AnimationTransition::Finish);
}

}  // namespace botyard

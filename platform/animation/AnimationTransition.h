#pragma once
// A way out of a state: to a target state once every condition on the parameters holds.
//
//   {"from": "Closed", "to": "Open", "when": [["state", "==", 0]], "blend": 0.25}
//   {"from": "", "to": "Idle", "atEnd": true}
//
// `from` absent: from any state. `atEnd`: only once the state has played its length. `blend`: seconds over
// which the pose moves from where it was to the target state's tracks (0: at once).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace botyard {

class LoadContext;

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

  // Transitions with a broken target, source or condition are reported and skipped, since firing them
  // without the condition would be wrong; a bad blend or atEnd is reported and left at its default.
  static std::vector<AnimationTransition> ParseList(const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace botyard

#include "platform/animation/AnimationTransition.h"

#include <algorithm>
#include <utility>

#include "platform/core/LoadContext.h"

namespace botyard {

using json = nlohmann::json;

namespace {

constexpr std::pair<const char*, CompareOp> kOps[] = {{"==", CompareOp::Equal},        {"!=", CompareOp::NotEqual},
                                                      {">", CompareOp::Greater},       {"<", CompareOp::Less},
                                                      {">=", CompareOp::GreaterEqual}, {"<=", CompareOp::LessEqual}};

constexpr const char* kTransitionFields[] = {"from", "to", "when", "atEnd", "blend", "comment"};

bool ParseCondition(const json& c, AnimationTransition::Condition& out, LoadContext& ctx) {
  if (!c.is_array() || c.size() != 3 || !c[0].is_string() || !c[1].is_string()) {
    ctx.Error("a condition is [\"parameter\", op, value]");
    return false;
  }
  out.parameter = c[0].get<std::string>();
  auto op = std::find_if(std::begin(kOps), std::end(kOps), [&](auto& e) { return c[1].get<std::string>() == e.first; });
  if (op == std::end(kOps)) {
    ctx.Error("unknown comparison \"" + c[1].get<std::string>() + "\" (==, !=, >, <, >=, <=)");
    return false;
  }
  out.op = op->second;
  if (c[2].is_boolean()) out.value = c[2].get<bool>() ? 1.0 : 0.0;
  else if (c[2].is_number()) out.value = c[2].get<double>();
  else {
    ctx.Error("a condition compares with a number or true/false");
    return false;
  }
  return true;
}

}  // namespace

bool AnimationTransition::Condition::Holds(double v) const {
  switch (op) {
    case CompareOp::Equal: return v == value;
    case CompareOp::NotEqual: return v != value;
    case CompareOp::Greater: return v > value;
    case CompareOp::Less: return v < value;
    case CompareOp::GreaterEqual: return v >= value;
    case CompareOp::LessEqual: return v <= value;
  }
  return false;
}

std::vector<AnimationTransition> AnimationTransition::ParseList(const json& j, LoadContext& ctx) {
  std::vector<AnimationTransition> out;
  if (!j.is_array()) {
    ctx.Error("expected an array of transitions");
    return out;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    auto where = ctx.Where("[" + std::to_string(i) + "]");
    const json& t = j[i];
    if (!t.is_object()) {
      ctx.Error("a transition is an object with \"to\"");
      continue;
    }
    for (auto& item : t.items()) {
      const std::string& key = item.key();  // not a structured binding: clang before 16 cannot capture one
      if (std::find_if(std::begin(kTransitionFields), std::end(kTransitionFields),
                       [&](const char* f) { return key == f; }) == std::end(kTransitionFields))
        ctx.Error("unknown transition field \"" + key + "\"");
    }
    AnimationTransition tr;
    tr.origin = "transitions[" + std::to_string(i) + "]";
    auto to = t.find("to");
    if (to == t.end() || !to->is_string()) {
      ctx.Error("a transition needs \"to\": a state name; skipped");
      continue;
    }
    tr.to = to->get<std::string>();
    if (auto from = t.find("from"); from != t.end()) {
      if (!from->is_string()) {
        ctx.Error("\"from\" is a state name; skipped");
        continue;
      }
      tr.from = from->get<std::string>();
    }
    bool usable = true;
    if (auto when = t.find("when"); when != t.end()) {
      if (!when->is_array()) {
        ctx.Error("\"when\" is an array of conditions; skipped");
        continue;
      }
      for (size_t k = 0; k < when->size() && usable; ++k) {
        auto condWhere = ctx.Where(".when[" + std::to_string(k) + "]");
        Condition c;
        usable = ParseCondition((*when)[k], c, ctx);
        if (usable) tr.when.push_back(std::move(c));
      }
    }
    if (!usable) continue;
    if (auto atEnd = t.find("atEnd"); atEnd != t.end()) {
      if (atEnd->is_boolean()) tr.atEnd = atEnd->get<bool>();
      else ctx.Error("\"atEnd\" is true or false");
    }
    if (auto blend = t.find("blend"); blend != t.end()) {
      if (blend->is_number() && blend->get<float>() >= 0.0f) tr.blend = blend->get<float>();
      else ctx.Error("\"blend\" is a number of seconds, 0 or more");
    }
    out.push_back(std::move(tr));
  }
  return out;
}

}  // namespace botyard

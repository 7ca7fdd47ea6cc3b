#include "autoplay/AutoplaySkill.h"

namespace botyard {

const std::vector<AutoplaySkill>& AutoplaySkill::All() {
  // The hold floors leave the launcher time to ease onto the indicator and face ahead, so that a throw goes
  // where the drag meant it to; random and casual players let go sooner and throw a little askew.
  static const std::vector<AutoplaySkill> skills = {
      {"none", AutoplayPlanning::None},
      {"random", AutoplayPlanning::Random, 0.5f, 4.0f, 0.0f, 0.10f, 0.03f, 0.45f, 0.05f, 0.5f},
      {"casual", AutoplayPlanning::Casual, 0.5f, 1.0f, 0.7f, 0.16f, 0.05f, 0.5f, 0.2f, 0.5f},
      {"greedy", AutoplayPlanning::Greedy, 0.25f, 0.5f, 0.3f, 0.12f, 0.04f, 0.4f, 0.3f, 0.5f},
      {"expert", AutoplayPlanning::Expert, 0.12f, 0.22f, 0.08f, 0.10f, 0.03f, 0.32f, 0.3f, 1.6f},
  };
  return skills;
}

const AutoplaySkill* AutoplaySkill::Find(const std::string& name) {
  for (const AutoplaySkill& s : All())
    if (s.name == name) return &s;
  return nullptr;
}

std::string AutoplaySkill::NameList() {
  std::string out;
  for (const AutoplaySkill& s : All()) out += (out.empty() ? "" : ", ") + s.name;
  return out;
}

}  // namespace botyard

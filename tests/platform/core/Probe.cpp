/*
 * Gives test components one process-wide list of log lines and registers the names by which
 * reflection reaches their fields and actions. Lines stay in the list until something clears it,
 * so they carry over from one object to the next.
 */
#include "tests/platform/core/Probe.h"

namespace botyard::test {

std::vector<std::string>& ProbeLog::Lines() {
  static std::vector<std::string> lines;
  return lines;
}

std::vector<std::string> ProbeLog::With(const std::string& prefix) {
  std::vector<std::string> out;
  // rfind from position 0 can match only at the very start: "a." finds "a.0@2" but not "ba.1". An
  // empty prefix returns the whole list.
  for (auto& l : Lines())
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

BOTYARD_COMPONENT(Probe) {
  t.Field("label", &Probe::label);
  t.Field("number", &Probe::number);
  t.Field("speed", &Probe::speed);
  t.Field("flag", &Probe::flag);
  t.Field("offset", &Probe::offset);
  t.Field("tint", &Probe::tint);
  t.Field("mood", &Probe::mood);
  t.Field("target", &Probe::target);
  t.Field("peer", &Probe::peer);
  t.Field("spawn", &Probe::spawn);
  t.Field("targets", &Probe::targets);
  t.Field("numbers", &Probe::numbers);
  t.Action("Ping", &Probe::Ping);
  t.Action("SetNumber", &Probe::SetNumber);
}

BOTYARD_COMPONENT(UpdateCounter) { t.State("updates", &UpdateCounter::updates); }

}  // namespace botyard::test

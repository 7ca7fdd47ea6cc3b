/*
 * Answers questions about a trace by scanning its parsed JSON lines from first to last. Parse and
 * Read both go through the harness's JSON-lines parser, so malformed text throws before a trace
 * exists. The queries leave the stored lines unchanged, and those that return lists return copies
 * in trace order.
 */
#include "tests/support/ParsedTrace.h"

#include <algorithm>

#include "tests/support/Harness.h"

namespace botyard::test {

namespace {
// False, not an exception, when the key is missing or its value is no string, so lines of
// different shapes can be tested alike.
bool Is(const nlohmann::json& line, const char* key, const std::string& value) {
  const auto it = line.find(key);
  return it != line.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}
}  // namespace

ParsedTrace ParsedTrace::Parse(const std::string& text) { return ParsedTrace(JsonLines(text)); }

ParsedTrace ParsedTrace::Read(const std::filesystem::path& path) { return ParsedTrace(ReadJsonLines(path)); }

std::vector<ParsedTrace::Line> ParsedTrace::OfKind(const std::string& kind) const {
  std::vector<Line> out;
  for (const Line& l : lines_)
    if (Is(l, "kind", kind)) out.push_back(l);
  return out;
}

std::vector<ParsedTrace::Line> ParsedTrace::Watched(const std::string& field, const std::string& object) const {
  std::vector<Line> out;
  for (const Line& l : lines_)
    if (Is(l, "kind", "watch") && Is(l, "field", field) && (object.empty() || Is(l, "object", object))) out.push_back(l);
  return out;
}

std::vector<ParsedTrace::Line> ParsedTrace::Values(const std::string& field, const std::string& object) const {
  std::vector<Line> out;
  // Indexing a const line does not insert a missing key, so every matching watch line must have
  // "value".
  for (const Line& l : Watched(field, object)) out.push_back(l["value"]);
  return out;
}

std::vector<std::string> ParsedTrace::Logs(const std::string& level) const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (Is(l, "kind", "log") && (level.empty() || Is(l, "level", level))) out.push_back(l.value("text", ""));
  return out;
}

std::vector<ParsedTrace::Line> ParsedTrace::Logged(const std::string& text) const {
  std::vector<Line> out;
  for (const Line& l : lines_)
    if (Is(l, "kind", "log") && Is(l, "text", text)) out.push_back(l);
  return out;
}

// The pointer refers into lines_, so it must not outlive this trace; calling First on a temporary
// leaves it dangling.
const ParsedTrace::Line* ParsedTrace::First(const std::string& kind, const std::string& key, const Line& value) const {
  for (const Line& l : lines_)
    if (Is(l, "kind", kind) && l.contains(key) && l[key] == value) return &l;
  return nullptr;
}

std::vector<std::string> ParsedTrace::Story() const {
  std::vector<std::string> out;
  // Sdk lines without a level are left out. A settings value that is not a number makes get<int>
  // throw.
  for (const Line& j : lines_) {
    if (Is(j, "kind", "scene")) out.push_back("scene " + j["name"].get<std::string>());
    if (Is(j, "kind", "settings")) out.push_back(j["key"].get<std::string>() + "=" + std::to_string(j["value"].get<int>()));
    if (Is(j, "kind", "sdk") && j.contains("level"))
      out.push_back(j["call"].get<std::string>() + " " + std::to_string(j["level"].get<int64_t>()));
  }
  return out;
}

int64_t ParsedTrace::LastFrame() const {
  int64_t last = 0;
  // Takes the highest frame, not the final line's; lines without one count as 0, as does an empty
  // trace.
  for (const Line& l : lines_) last = std::max(last, l.value("frame", int64_t(0)));
  return last;
}

}  // namespace botyard::test

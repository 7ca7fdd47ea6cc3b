#pragma once
// A run's trace as the tests read it: its lines parsed once, with what the tests ask of them by name (lines
// of a kind, a watched field's values, log lines by level) instead of a filter written out in each test.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace botyard::test {

class ParsedTrace {
 public:
  using Line = nlohmann::json;

  explicit ParsedTrace(std::vector<Line> lines) : lines_(std::move(lines)) {}
  static ParsedTrace Parse(const std::string& text);
  static ParsedTrace Read(const std::filesystem::path& path);

  const std::vector<Line>& Lines() const { return lines_; }
  std::vector<Line> OfKind(const std::string& kind) const;
  size_t Count(const std::string& kind) const { return OfKind(kind).size(); }
  // The watch lines of `field` ("Type.field"), of one object when `object` is given.
  std::vector<Line> Watched(const std::string& field, const std::string& object = "") const;
  // The values those lines give, in order.
  std::vector<Line> Values(const std::string& field, const std::string& object = "") const;
  // The texts of the log lines, of one level ("info", "error") when given.
  std::vector<std::string> Logs(const std::string& level = "") const;
  std::vector<std::string> Errors() const { return Logs("error"); }
  // The log lines whose text is `text` exactly.
  std::vector<Line> Logged(const std::string& text) const;
  // The first line of `kind` whose `key` is `value`; nullptr when there is none.
  const Line* First(const std::string& kind, const std::string& key, const Line& value) const;
  int64_t LastFrame() const;
  // The run's story, one line each in trace order: scene loads ("scene game"), settings writes ("Coin=40")
  // and the publisher's level notices ("levelCompleted 4").
  std::vector<std::string> Story() const;

 private:
  std::vector<Line> lines_;
};

}  // namespace botyard::test

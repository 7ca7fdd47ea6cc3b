/*
 * Writes one JSON object per line to a file that Open empties first. Before a successful Open and
 * after Close, Write does nothing.
 */
#include "platform/core/Trace.h"

#include <cmath>

#include "platform/core/Time.h"

namespace botyard {

bool Trace::Open(const std::string& path, std::string* error) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_ && error) *error = "cannot write trace file " + path;
  return file_ != nullptr;
}

void Trace::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Trace::Write(const std::string& kind, nlohmann::json fields) {
  if (!file_) return;
  nlohmann::json line = nlohmann::json::object();
  // Millisecond resolution keeps lines short and identical across runs.
  line["t"] = std::round(Time::time * 1000.0) / 1000.0;
  line["frame"] = Time::frameCount.Get();
  line["kind"] = kind;
  // Copied after the stamps, so a field named "t", "frame" or "kind" replaces the stamp.
  for (auto& [k, v] : fields.items()) line[k] = v;
  std::string text = line.dump();
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), file_);
  // Lines already written survive a later crash of the process.
  std::fflush(file_);
}

}  // namespace botyard

/*
 * Simulates a publisher SDK that becomes ready after a delay and records its calls. Initialize
 * fixes the ready time, and Update compares it with game time, then calls the listener once. Level
 * calls share one path that records unless muted and runs the completion at once. Each record goes
 * to the trace first, then as a JSON line to the analytics file if a data folder is set.
 */
#include "platform/services/Publisher.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace botyard {

namespace {

std::optional<double> gReadyDelay = 0.0;

const char* LevelTypeName(LevelType) { return "regular"; }

}  // namespace

void Publisher::SetReadyDelay(std::optional<double> seconds) {
  // Finiteness is tested first because NaN would pass the negative test below. So NaN and either
  // infinity become never, while -3 becomes 0.
  if (seconds && !std::isfinite(*seconds)) seconds.reset();
  if (seconds && *seconds < 0.0) seconds = 0.0;
  gReadyDelay = seconds;
}

void Publisher::SetReadyListener(Callback listener) {
  listener_ = std::move(listener);
  Record("setReadyListener");
  if (ready_ && listener_) listener_();
}

void Publisher::Initialize() {
  Record("initialize");
  if (initialized_) return;
  initialized_ = true;
  initFrame_ = Engine::Current() ? Engine::Current()->Frame() : 0;
  // With a delay of 2 and game time 5, readiness comes at 7. Later changes to the delay do not
  // move it, since repeated calls return above.
  readyAt_ = gReadyDelay ? Time::time + *gReadyDelay : std::numeric_limits<double>::infinity();
}

void Publisher::Update() {
  if (!initialized_ || ready_ || std::isinf(readyAt_)) return;
  // Never within the frame of Initialize, even with no delay: a real SDK answers asynchronously.
  if (!Engine::Current() || Engine::Current()->Frame() <= initFrame_) return;
  if (Time::time + 1e-9 < readyAt_) return;
  // Set before the listener runs, so a listener that installs another one has it called at once by
  // SetReadyListener.
  ready_ = true;
  Record("ready");
  if (listener_) {
    Callback listener = listener_;  // the listener may replace itself
    listener();
  }
}

void Publisher::LevelStarted(LevelType type, int64_t level, Callback completion, const std::string& custom) {
  Level("levelStarted", type, level, completion, custom);
}

void Publisher::LevelFailed(LevelType type, int64_t level, Callback completion, const std::string& custom) {
  Level("levelFailed", type, level, completion, custom);
}

void Publisher::LevelCompleted(LevelType type, int64_t level, Callback completion, const std::string& custom) {
  Level("levelCompleted", type, level, completion, custom);
}

void Publisher::Level(const char* call, LevelType type, int64_t level, const Callback& completion,
                      const std::string& custom) {
  if (!muted_) Record(call, {{"levelType", LevelTypeName(type)}, {"level", level}, {"custom", custom}});
  if (completion) completion();
}

void Publisher::Record(const std::string& call) { Record(call, nlohmann::json::object()); }

void Publisher::Record(const std::string& call, nlohmann::json fields) {
  fields["call"] = call;
  Trace::Write("sdk", fields);

  const std::string& folder = DataFolder::Path();
  if (folder.empty()) return;
  nlohmann::json line = nlohmann::json::object();
  line["t"] = std::round(Time::time * 1000.0) / 1000.0;
  line["frame"] = Time::frameCount.Get();
  line["call"] = call;
  // Copied last, so a field named "t" or "frame" would replace the value set above.
  for (auto& [k, v] : fields.items()) line[k] = v;
  Append(line.dump() + '\n');
}

void Publisher::Append(const std::string& line) {
  const std::string path = DataFolder::Path() + "/" + kAnalyticsFile;
  std::string why;
  // A changed data folder makes the open file's path differ, so the record is reopened in the new
  // folder.
  const bool open = analytics_.IsOpen() && analytics_.Path() == path;
  if ((open || analytics_.Open(path, kAnalyticsMaxBytes, why)) && analytics_.Append(line, why)) {
    // A successful write rearms the error report, so a later failure is logged once again.
    reported_ = false;
    return;
  }
  if (reported_) return;
  reported_ = true;
  Log::Error("publisher: " + path + ": " + why + "; left as it is, and the analytics are not kept");
}

}  // namespace botyard

#pragma once
// The engine's log: information and errors, delivered to sinks (stderr, the trace, the log file, tests).
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace botyard {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static void Info(const std::string& text);
  static void Error(const std::string& text);
  // A sink receives every line until its subscription is reset.
  [[nodiscard]] static Subscription AddSink(Sink sink);
  // Lines to stderr (on by default; tests and quiet runs turn it off).
  static void SetStderr(bool on);
  // Information lines to stderr as well as errors (on by default; a run in a window keeps the terminal for
  // errors, and the log file has every line).
  static void SetInfoStderr(bool on);

 private:
  static Event<LogLevel, const std::string&>& Sinks();
};

}  // namespace botyard

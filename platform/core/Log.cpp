/*
 * Writes a line to stderr if the switches allow, then raises it to the sinks either way; SetStderr
 * governs both levels, SetInfoStderr information alone.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace botyard {

namespace {
bool gStderr = true;
bool gInfoStderr = true;
}

Event<LogLevel, const std::string&>& Log::Sinks() {
  // Built on first use, so sinks can subscribe even during static initialisation.
  static Event<LogLevel, const std::string&> sinks;
  return sinks;
}

void Log::SetStderr(bool on) { gStderr = on; }

void Log::SetInfoStderr(bool on) { gInfoStderr = on; }

Subscription Log::AddSink(Sink sink) { return Sinks().Subscribe(std::move(sink)); }

void Log::Info(const std::string& text) {
  if (gStderr && gInfoStderr) std::fprintf(stderr, "%s\n", text.c_str());
  Sinks().Raise(LogLevel::Info, text);
}

void Log::Error(const std::string& text) {
  if (gStderr) std::fprintf(stderr, "error: %s\n", text.c_str());
  Sinks().Raise(LogLevel::Error, text);
}

}  // namespace botyard

/*
 * Logs a text from a routine that starts on each enable, unless the count is zero or negative.
 */
#include "platform/core/TimedLog.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(TimedLog) {
  t.Field("text", &TimedLog::text);
  t.Field("delay", &TimedLog::delay);
  t.Field("every", &TimedLog::every);
  t.Field("times", &TimedLog::times);
}

void TimedLog::OnEnable() {
  if (times > 0) StartRoutine(Run());
}

Routine TimedLog::Run() {
  co_await Wait(delay);
  for (int i = 0; i < times; ++i) {
    // The first line waits for the delay alone: delay 1.5, every 2 and times 3 log at about 1.5,
    // 3.5 and 5.5 s.
    if (i > 0) co_await Wait(every);
    Log::Info(text);
  }
}

}  // namespace botyard

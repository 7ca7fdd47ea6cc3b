#include "platform/core/Check.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace botyard {

void ContractBroken(const std::string& message) {
  Log::Error(message);
  if constexpr (kContractBreakAborts) {
    // The sinks may be a test's capture or the trace: say it where the run's output surely goes.
    std::fprintf(stderr, "contract broken: %s\n", message.c_str());
    std::abort();
  }
}

}  // namespace botyard

// Replay-link fuzzing: the bytes are a link's binary form (sent as base64url), and the same bytes as a link's
// text. Whatever they are: a one-line refusal, or a replay that makes the same link again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/ReplayLink.h"
#include "fuzz/FuzzReplay.h"

using namespace botyard;

namespace {
constexpr const char* kBuild = "1.0.0+fuzz";

void Try(const std::string& link) {
  ReplayFile replay;
  std::string error;
  if (!ReplayLink::Decode(link, kBuild, replay, &error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();  // a refusal says why, in a line
    return;
  }
  // What a link reads back is a replay like any other: its own link reads back to the same replay.
  const std::string again = ReplayLink::Encode(replay);
  ReplayFile second;
  if (!ReplayLink::Decode(again, kBuild, second, &error) || second.Text() != replay.Text()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Try(ReplayLink::Base64Url(bytes));
  Try(bytes);
  return 0;
}

#ifndef BOTYARD_LIBFUZZER
int main(int argc, char** argv) { return botyard::fuzz::ReplayMain(argc, argv, "replay_link_fuzz"); }
#endif

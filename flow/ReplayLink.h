#pragma once
// A replay carried in a link: `index.html#replay=<text>`. The text is the replay in a small binary form,
// base64url without padding: the header (build, scene, level, seed, random state, clocks, settings, screen
// size), the frame times (see FrameTimeCode) and the input as deltas (time in small units since the event
// before, position in quarter pixels or float bits from where it was expected). A level's win fits in a
// link of a couple of kilobytes.
//
// A link comes from anyone: decoding reads no further than the bytes it has, refuses a count that the bytes
// cannot hold, and hands what it read to ReplayFile's own checks, so a link plays only what a replay file of
// this build could.
#include <string>

#include "flow/ReplayFile.h"

namespace botyard {

struct ReplayLink {
  static constexpr int kFormat = 2;
  static constexpr size_t kMaxText = 64u << 10;  // past any address bar's patience, far past a level's win

  // The link's text (what follows `#replay=`).
  static std::string Encode(const ReplayFile& replay);
  // Takes a whole link, a fragment (`#replay=...`, `replay=...`) or the bare text. False with `error` set to
  // one plain line when it is not a replay this build can play.
  static bool Decode(const std::string& link, const std::string& thisBuild, ReplayFile& out, std::string* error);

  static std::string Base64Url(const std::string& bytes);
  // False when `text` holds anything but base64url letters, or a length no encoding gives.
  static bool FromBase64Url(const std::string& text, std::string& bytes);
};

}  // namespace botyard

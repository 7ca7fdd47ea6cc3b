/*
 * Writes a recorded attempt as one JSON header line followed by its input lines, and reads such
 * text back under strict checks. Load gathers a file's bytes up to a limit and passes them to
 * Parse, which reads the header field by field and then runs the input through Script. Parse fills
 * the object as it goes, so after a refusal the fields are a mix of old and new and must not be
 * used. After a success, AskNextLoad and Script supply the scene load's request and the input to
 * feed.
 */
#include "flow/ReplayFile.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "flow/NextLoad.h"
#include "platform/core/Input.h"

namespace botyard {

namespace {
// Pads to 16 lowercase digits, the only form ReadHexState takes: 255 becomes 00000000000000ff. The
// seventeenth byte holds the terminator.
std::string Hex(uint64_t v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016" PRIx64, v);
  return buffer;
}

nlohmann::json HexState(const RandomStream::State& s) {
  nlohmann::json j = nlohmann::json::array();
  for (uint64_t v : s) j.push_back(Hex(v));
  return j;
}

bool ReadHexState(const nlohmann::json& j, RandomStream::State& s) {
  if (!j.is_array() || j.size() != 4) return false;
  bool any = false;
  for (size_t i = 0; i < 4; ++i) {
    if (!j[i].is_string()) return false;
    const std::string& text = j[i].get_ref<const std::string&>();
    // strtoull alone would also take a sign, leading spaces or 0x, and stop quietly at a bad
    // letter. Sixteen digits are exactly 64 bits, so the conversion cannot overflow.
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    s[i] = std::strtoull(text.c_str(), nullptr, 16);
    any = any || s[i] != 0;
  }
  return any;  // xoshiro's all-zero state never leaves zero: no run can have recorded it
}

// Scenes and levels are named, never reached by a path: a replay from elsewhere cannot make the game read
// a file outside its content.
bool PlainName(const std::string& name, bool mayBeEmpty) {
  if (name.empty()) return mayBeEmpty;
  // Slashes and colons fail the letter list; dots are in it, so a pair of them is refused apart:
  // a.b passes, a..b does not.
  return name.size() <= 100 && name.find("..") == std::string::npos &&
         name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.") == std::string::npos;
}
}  // namespace

// Sums the run lengths: steps of (0.25, 4) and (0.5, 2) give 6 frames here, and 2 seconds from
// Seconds.
int64_t ReplayFile::Frames() const {
  int64_t n = 0;
  for (auto& [dt, count] : steps) n += count;
  return n;
}

double ReplayFile::Seconds() const {
  double t = 0;
  for (auto& [dt, count] : steps) t += double(dt) * double(count);
  return t;
}

std::string ReplayFile::Text() const {
  nlohmann::json h = nlohmann::json::object();
  h["replay"] = kFormat;
  h["build"] = build;
  h["scene"] = scene;
  h["ask"] = ask;
  h["askHome"] = askHome;
  if (askStars) {
    h["askStars"] = true;
    h["askNumber"] = askNumber;
  }
  h["level"] = level;
  h["seed"] = seed;
  h["outcome"] = outcome;
  h["time"] = clock.time;
  h["frame"] = clock.frame;
  h["fixedTime"] = clock.fixedTime;
  h["random"] = HexState(random);
  h["looks"] = HexState(looks);
  h["settings"] = settings;
  h["size"] = {width, height};
  nlohmann::json s = nlohmann::json::array();
  // A float widens to double exactly and dump prints enough digits to restore it, so Parse narrows
  // back to the same frame time.
  for (auto& [dt, count] : steps) s.push_back({dt, count});
  h["steps"] = std::move(s);
  // dump without an indent puts no line break in the header, and Parse relies on that when it cuts
  // at the first one.
  std::string text = h.dump() + "\n";
  for (auto& line : input) text += line + "\n";
  return text;
}

bool ReplayFile::Parse(const std::string& text, const std::string& fileName, const std::string& thisBuild,
                       std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "replay " + fileName + ": " + what;
    return false;
  };
  if (text.size() > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes >> 20) + " MiB: not a replay");
  // Without a line break end is npos, substr takes the whole text as the header, and the replay
  // has no input lines.
  const size_t end = text.find('\n');
  const auto h = nlohmann::json::parse(text.substr(0, end), nullptr, false);
  if (h.is_discarded() || !h.is_object() || !h.contains("replay"))
    return fail("not a replay (its first line is not a replay's header)");
  if (!h["replay"].is_number_integer() || h["replay"].get<int64_t>() != kFormat)
    return fail("a replay of another format (" + h["replay"].dump() + "), this build reads format " +
                std::to_string(kFormat));
  // h is const, and operator[] on a const object must not be given a missing key, so contains
  // comes first here and in the checks below.
  auto text_of = [&](const char* key, std::string& out) {
    if (!h.contains(key) || !h[key].is_string()) return false;
    out = h[key].get<std::string>();
    return true;
  };
  if (!text_of("build", build) || build.empty()) return fail("the header names no build");
  // Another build may move a robot differently on the same input: it would play something else.
  if (build != thisBuild)
    return fail("recorded by build " + build + ", and this is build " + thisBuild +
                ": another build would not play it as it was played, so it is not played");
  if (!text_of("scene", scene) || !PlainName(scene, false))
    return fail("\"scene\" must name a scene (letters, digits, _, - and .)");
  if (!text_of("ask", ask) || !text_of("level", level) || !PlainName(ask, true) || !PlainName(level, true))
    return fail("\"ask\" and \"level\" must be level names (letters, digits, _, - and .)");
  if (!text_of("outcome", outcome) || (outcome != "won" && outcome != "lost" && outcome != "left"))
    return fail("\"outcome\" must be won, lost or left");
  if (!h.contains("askHome") || !h["askHome"].is_boolean()) return fail("\"askHome\" must be true or false");
  askHome = h["askHome"].get<bool>();
  askStars = h.contains("askStars") && h["askStars"].is_boolean() && h["askStars"].get<bool>();
  askNumber = 0;
  if (askStars) {
    if (ask.empty() || !h.contains("askNumber") || !h["askNumber"].is_number_unsigned() ||
        h["askNumber"].get<uint64_t>() > 1000000)
      return fail("a replay for stars must name its level and its number (\"ask\", \"askNumber\")");
    askNumber = int(h["askNumber"].get<uint64_t>());
  }
  if (!h.contains("seed") || !h["seed"].is_number_unsigned()) return fail("\"seed\" must be a whole number");
  seed = h["seed"].get<uint64_t>();
  const auto number = [&](const char* key, double& out) {
    if (!h.contains(key) || !h[key].is_number()) return false;
    out = h[key].get<double>();
    return std::isfinite(out) && out >= 0 && out < 1e9;
  };
  // The physics clock has a second of slack: with time at 5.0, a fixedTime of 5.9 passes and 6.1
  // is refused.
  if (!number("time", clock.time) || !number("fixedTime", clock.fixedTime) || clock.fixedTime > clock.time + 1.0)
    return fail("\"time\" and \"fixedTime\" must be game times, the physics clock not ahead of the game's");
  if (!h.contains("frame") || !h["frame"].is_number_unsigned()) return fail("\"frame\" must be a frame count");
  clock.frame = h["frame"].get<uint64_t>();
  if (!h.contains("random") || !ReadHexState(h["random"], random) || !h.contains("looks") ||
      !ReadHexState(h["looks"], looks))
    return fail("\"random\" and \"looks\" must each be four 16-digit hexadecimal numbers, not all zero");
  settings.clear();
  if (!h.contains("settings") || !h["settings"].is_object()) return fail("\"settings\" must be an object");
  for (auto& [key, value] : h["settings"].items()) {
    if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        value.get<int64_t>() > std::numeric_limits<int32_t>::max())
      return fail("setting \"" + key + "\" must be a 32-bit integer");
    settings[key] = int32_t(value.get<int64_t>());
  }
  // A missing size becomes a null value, which fails is_array and so gets the same message as a
  // malformed one.
  const auto& size = h.contains("size") ? h["size"] : nlohmann::json();
  if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
      size[0].get<int64_t>() < 16 || size[1].get<int64_t>() < 16 || size[0].get<int64_t>() > 8192 ||
      size[1].get<int64_t>() > 8192)
    return fail("\"size\" must be [width, height] in pixels, each from 16 to 8192");
  width = int(size[0].get<int64_t>());
  height = int(size[1].get<int64_t>());
  steps.clear();
  if (!h.contains("steps") || !h["steps"].is_array() || h["steps"].empty()) return fail("\"steps\" must list frame times");
  // Counts across all steps: 24 * 3600 * 1000 is 86,400,000 frames, a day at a thousand a second.
  int64_t frames = 0;
  for (auto& s : h["steps"]) {
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number_integer())
      return fail("each step must be [frame time, frames]");
    const double dt = s[0].get<double>();
    const int64_t count = s[1].get<int64_t>();
    // The engine's own bounds on a frame (see --dt), and a day of frames at most.
    if (!(dt >= 1e-6 && dt <= 1.0) || count < 1 || (frames += count) > 24 * 3600 * 1000)
      return fail("a step must be a frame time from 0.000001 to 1 s, for at least one frame");
    steps.emplace_back(float(dt), count);
  }
  input.clear();
  if (end != std::string::npos) {
    std::istringstream rest(text.substr(end + 1));
    std::string line;
    // Lines of nothing but spaces, tabs or a carriage return are dropped; the others are kept
    // whole, in file order.
    while (std::getline(rest, line))
      if (line.find_first_not_of(" \t\r") != std::string::npos) input.push_back(line);
  }
  // The script built here is thrown away. It proves that the input parses, so a bad line is
  // refused now and not when the playback begins.
  InputScript check;
  std::string why;
  return Script(check, &why) || fail(why);
}

// Stars take precedence over a plain level request, and Parse has made sure that ask is not empty
// then. An empty ask without stars requests no level; askHome can join either case.
void ReplayFile::AskNextLoad() const {
  NextLoad& next = NextLoad::Get();
  if (askStars) next.AskReplay(ask, askNumber);
  else if (!ask.empty()) next.AskLevel(ask);
  if (askHome) next.AskHome();
}

bool ReplayFile::Script(InputScript& script, std::string* error) const {
  std::string body = "\n";  // the header's line, so that a bad line is named by its line in the file
  for (auto& line : input) body += line + "\n";
  std::string why;
  if (script.Parse(body, "input", &why)) return true;
  if (error) *error = why;
  return false;
}

bool ReplayFile::Load(const std::string& path, const std::string& thisBuild, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read replay " + path;
    return false;
  }
  // Read no further than a replay can be long: a huge file (or a device) is refused, not swallowed.
  std::string text;
  char buffer[65536];
  // Ends one chunk past the limit at the latest, about 16 MiB plus 64 KiB; Parse then refuses the
  // text by its size.
  while (text.size() <= kMaxBytes) {
    in.read(buffer, sizeof buffer);
    // A short last read sets the stream's fail bit yet still delivers bytes, so gcount decides and
    // not the stream's state.
    if (in.gcount() <= 0) break;
    text.append(buffer, size_t(in.gcount()));
  }
  return Parse(text, path, thisBuild, error);
}

}  // namespace botyard

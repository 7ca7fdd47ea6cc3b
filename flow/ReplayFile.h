#pragma once
// One attempt, kept so that it can be played again exactly: where it started (level, seed, the random
// generators' state, the clocks, the stored settings, the screen size), the frame times it ran at (through a
// moment past its end: see AttemptRecorder), how it ended, the build that made it, and the player's input as
// an input script.
//
// On disk it is JSON lines: the first line is the header object ({"replay":1,"build":...}), every line after
// it is a line of the input-script format ({"t":2.0,"pointer":"down","x":540,"y":700}).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/InputScript.h"
#include "platform/core/Random.h"

namespace botyard {

struct ReplayFile {
  static constexpr int kFormat = 1;
  static constexpr size_t kMaxBytes = 16u << 20;  // far past a long level's input and frame times

  std::string build;  // the build that recorded it: another build may play the same input otherwise
  std::string scene;  // the scene the attempt was played in
  std::string ask;    // the level its load was asked to play ("": the progression's pick)
  bool askHome = false;
  // The level was asked as a replay for stars (a won level played again from the level map): it is played
  // back as one, leaving the progression where it is, with `askNumber` the level number it showed.
  bool askStars = false;
  int askNumber = 0;
  std::string level;  // the level template it played ("" when none was spawned)
  uint64_t seed = 1;  // the run's seed
  std::string outcome = "left";  // "won", "lost", or "left" (the attempt was given up or the run ended)
  Engine::Clock clock;
  RandomStream::State random{}, looks{};
  std::map<std::string, int32_t> settings;  // the stored settings as the attempt began
  int width = 1080, height = 1920;
  std::vector<std::pair<float, int64_t>> steps;  // frame times, run-length coded: (dt, frames)
  std::vector<std::string> input;                // input-script lines, in game-time order

  int64_t Frames() const;
  double Seconds() const;  // the frame times summed
  std::string Text() const;
  // False with `error` set to one plain line when the text is not a replay this build can read; a replay
  // of another build is refused here too, naming both builds.
  bool Parse(const std::string& text, const std::string& fileName, const std::string& thisBuild, std::string* error);
  bool Load(const std::string& path, const std::string& thisBuild, std::string* error);
  // Asks the next load of the scene for what the attempt's load was asked (its level, as the progression's
  // or as a replay for stars; the home panel).
  void AskNextLoad() const;
  // The input as a script ready to feed.
  bool Script(InputScript& script, std::string* error) const;
};

}  // namespace botyard

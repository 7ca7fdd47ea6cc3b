#pragma once
// What the command line asks for; shared by the headless runner, the window and the levels report.
#include <cstdint>
#include <string>
#include <vector>

namespace botyard {

struct Screenshot {
  std::string file;
  double seconds = 0;
};

struct RunOptions {
  bool headless = false;
  double seconds = 0;  // 0: no limit in a window; headless default below
  int64_t frames = 0;
  double dt = 1.0 / 60.0;
  uint64_t seed = 1;
  std::string dataDir;
  int width = 1080, height = 1920;
  bool sizeGiven = false;
  std::string scene;
  std::string contentDir;  // --content; main puts the folder it found in its place
  std::string inputScript;
  std::string tracePath;
  std::vector<std::string> watches;
  std::vector<Screenshot> screenshots;
  std::string sdkReady;  // "", SECONDS or "never"
  std::string language;                      // --language: shown in this one, not stored
  std::vector<std::string> systemLanguages;  // the system's preferred locales, best first (a window only)
  bool log = false;      // in a window: the information lines on the terminal too, not only in the log file

  std::string autoplay;    // a skill name: the autoplayer plays; "" nobody but the pointer's owner
  std::string level;       // play this level template of the game scene ("": the progression's pick)
  int generatedLevel = 0;  // --level N past the hand-made levels: the generator's level N (level = "LevelN")
  bool untilEnd = false;   // headless: stop shortly after the level is won or lost
  std::string resultPath;  // one JSON object about the run, written when it ends
  std::string replayPath;  // --replay: play this recorded attempt back (in a scratch data folder of its own)
  std::string replayLink;  // --replay-link: the same, from a shared link's text
  bool recordAutoplay = false;  // --record-autoplay: the autoplayer's attempts are kept as replays too
  bool watchContent = false;    // --watch-content: template files read again as they change on disk
  bool inspector = false;       // --inspector: F1 opens the inspector in a window
  std::string inspect;          // --inspect PATH: the inspector open from the start on that object

  // The levels report: every level of the game scene, `runs` times per skill, in child processes.
  // The level bake: generated levels from..to tuned by play into outDir (runs seeds per skill).
  bool levelsBake = false;
  int bakeFrom = 13, bakeTo = 200;
  int bakeCandidates = 16;  // candidates tried per level before the best of them is kept
  int bakeEvery = 1;        // the bake's --check: every this many levels from bakeFrom (and bakeTo)
  bool reportGenerated = false;  // the levels report also plays the generated levels bakeFrom..bakeTo
  bool levelsReport = false;
  int runs = 20;
  std::string outDir;
  bool check = false;  // levels report: fail on a level out of line; level bake: judge the shipped levels
  int jobs = 0;  // 0: one per core
};

// Runs the game as the options say; returns the process exit code.
int RunGame(const RunOptions& options);

}  // namespace botyard

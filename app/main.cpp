// botyard: the game in a window, or headless for tests, traces and screenshots.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LevelBake.h"
#include "app/LevelsReport.h"
#include "app/RunOptions.h"
#include "autoplay/AutoplaySkill.h"
#include "flow/LevelManager.h"
#include "flow/ReplayFile.h"
#include "flow/ReplayLink.h"
#include "flow/ReplayStore.h"
#include "grid/Levell.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Content.h"
#include "platform/core/ContentFolder.h"
#include "platform/core/TemplateAsset.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeListing.h"
#include "platform/core/Watch.h"
#include "platform/sdl/DesktopFolders.h"

using namespace botyard;

namespace {

// Prints one line on stderr and returns 2, so that main can refuse an option with a single return.
// stdout stays free for the output of modes such as --dump-level and --print-link.
int Fail(const std::string& message) {
  std::fprintf(stderr, "botyard: %s\n", message.c_str());
  return 2;
}

// Takes 540x960 or 540X960, each side from 16 to 8192. The two outputs are written only on
// success, so a refused text leaves the caller's size as it was. A space before the x is refused,
// since %c reads the space itself.
bool ParseSize(const std::string& text, int& w, int& h) {
  char x = 0;
  int a = 0, b = 0;
  if (std::sscanf(text.c_str(), "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 16 || b < 16 || a > 8192 ||
      b > 8192)
    return false;
  w = a;
  h = b;
  return true;
}

// The content folder: --content, $BOTYARD_CONTENT, or beside the executable (a build tree's "content" link,
// an install's share/botyard/content).
std::string FindContent(const std::string& option, std::string* error) {
  ContentSearch search;
  search.option = option;
  // getenv gives null for an unset variable, which must not be assigned to a string; the field
  // then keeps its initial value.
  if (const char* env = std::getenv(ContentFolder::kEnvironment)) search.environment = env;
  search.executableFolder = DesktopFolders::Executable();
  search.besideExecutable = {"content", BOTYARD_INSTALLED_CONTENT};
  return ContentFolder::Find(search, error);
}

const char* const kInputHelp =
    "JSON lines of timed input, one event a line, in frame pixels with x to the right and y up (0,0 is the "
    "bottom-left corner): {\"t\":2.0,\"pointer\":\"down\",\"x\":540,\"y\":700}, "
    "{\"t\":2.1,\"pointer\":\"move\",\"x\":700,\"y\":700}, {\"t\":2.2,\"pointer\":\"up\"}, "
    "{\"t\":5,\"key\":\"N\"}; t is game time in seconds";

// Level numbers a player could ever reach, well past any session's play.
constexpr long kLastLevelNumber = 999999;

}  // namespace

// Parses the command line, then tries the modes in a fixed order, each returning as soon as it is
// done: type list, replay link, level dump, level bake, levels report, and last the game itself.
// Checks stand before the first mode that relies on them, so moving a mode up can take it past a
// check it needs. If both --levels-bake and --levels-report are given, the bake runs.
int main(int argc, char** argv) {
  // The flow refuses a level the grid finds unplayable; neither layer may name the other's side of it.
  LevelManager::levelCheck = &Levell::CheckPlayable;
  RunOptions o;
  CLI::App app{"Botyard: robots, a hook on a rope and a factory grid."};
  // Size and screenshots are gathered as raw text, because each packs two values into one
  // argument; they are split and checked further down, after the modes that do not use them.
  std::string size;
  std::vector<std::string> screenshots;
  app.add_flag("--headless", o.headless, "run without a window");
  app.add_option("--seconds", o.seconds, "stop after this much game time (headless)");
  app.add_option("--frames", o.frames, "stop after this many frames (headless)");
  app.add_option("--dt", o.dt, "frame time in seconds (headless)");
  app.add_option("--seed", o.seed, "seed of the random generator");
  app.add_option("--data-dir", o.dataDir,
                 "persistent data folder (settings, save file). Default: in a window, the player's own folder; "
                 "headless, a fresh temporary folder removed when the run ends, so a headless run never reads or "
                 "changes the player's progress");
  app.add_option("--size", size, "frame size WxH");
  app.add_option("--scene", o.scene, "start in this scene instead of the first in build order");
  app.add_option("--content", o.contentDir,
                 std::string("content folder (default: $") + ContentFolder::kEnvironment +
                     ", else found beside the executable)");
  app.add_option("--input", o.inputScript, kInputHelp);
  app.add_option("--trace", o.tracePath, "write a JSON-lines trace");
  app.add_option("--watch", o.watches,
                 "trace every change of Type.field (a field of every Type component), or of "
                 "Type.Transform.worldPosition or .localPosition (the position of every object with a Type); "
                 "objects alive at once under one path are told apart as PATH, PATH#2, PATH#3 ... in the order "
                 "they appear");
  app.add_option("--screenshot", screenshots, "FILE@SECONDS: write that frame as a PNG");
  app.add_option("--language", o.language,
                 "show the game in this language (en, es, pt-BR, fr, de, it, ru, tr, pl, id), without storing it");
  // The comma delimiter splits one argument into entries in their given order: "pt-BR,en" becomes
  // two, with pt-BR first.
  app.add_option("--system-languages", o.systemLanguages,
                 "the system's preferred languages, best first (the browser's page passes navigator.languages)")
      ->delimiter(',');
  app.add_option("--sdk-ready", o.sdkReady, "publisher SDK reports ready after SECONDS, or never");
  app.add_flag("--log", o.log,
               std::string("in a window, print the game's information lines (\"Swipe in Direction: Left\", \"play \" ...) "
                           "on the terminal too. In a window the terminal shows errors only, and every line goes to "
                           "the log file ") + LogFile::kFileName + " in the data folder (at most " +
                   std::to_string(LogFile::kMaxBytes >> 20) + " MiB, then moved to " + LogFile::kFileName +
                   ".1); headless runs always print every line");
  app.add_option("--autoplay", o.autoplay, "the autoplayer plays at this skill: " + AutoplaySkill::NameList());
  app.add_option("--level", o.level,
                 "play this level template of the game scene, or level N by its number (past the hand-made "
                 "levels, the generated level N)");
  int dumpLevel = 0;
  // Whether --candidate was given is asked of app.count, not of this value, so an explicit -1 is
  // still caught by the range checks below.
  int candidate = -1;
  app.add_option("--candidate", candidate,
                 "with --level N past the hand-made levels: the level generator's candidate C of level N (the ones "
                 "the level bake judges), even where the content ships level N");
  app.add_flag("--levels-bake", o.levelsBake,
               "tune the generated levels --from N --to M by play (--runs seeds per skill) and write them to --out");
  app.add_option("--from", o.bakeFrom,
                 "level bake: the first level number (13 and up); levels report: also play the generated levels "
                 "--from N --to M");
  app.add_option("--to", o.bakeTo, "level bake, levels report: the last generated level number");
  app.add_option("--candidates", o.bakeCandidates,
                 "level bake: candidates tried per level before the nearest to its band is kept (default 16)");
  app.add_option("--dump-level", dumpLevel, "print level N past the hand-made ones as the game plays it, as content JSON (content/levels form), and "
                 "exit; with --candidate C the generator's candidate C of it");
  app.add_option("--replay", o.replayPath,
                 "play back a recorded attempt (a file from the replays folder of the data folder: the last " +
                     std::to_string(ReplayStore::kKeep) +
                     " attempts) exactly as it was played; in a folder of its own, so it changes no progress. "
                     "A replay of another build is refused");
  app.add_option("--replay-link", o.replayLink,
                 "play back an attempt shared as a link (index.html#replay=..., the fragment or its text) as --replay "
                 "does");
  app.add_flag("--record-autoplay", o.recordAutoplay,
               "keep the autoplayer's attempts in the replays folder as a player's are (replays and links to test with)");
  bool printLink = false;
  app.add_flag("--print-link", printLink, "with --replay FILE: print that replay's link text (for index.html#replay=) and exit");
  app.add_flag("--watch-content", o.watchContent,
               "read a template file again when it changes on disk (polled once a second) and start the level over "
               "with it; a content error is shown on screen and the level as it was runs on");
  app.add_flag("--inspector", o.inspector,
               "in a window: F1 opens the inspector for level authors (objects, their fields live, edits, pause, "
               "step, export; see docs/inspector)");
  app.add_option("--inspect", o.inspect,
                 "the inspector open from the first frame on the object at this path (\"Level/Road\"), in a window or "
                 "in headless screenshots");
  app.add_flag("--until-end", o.untilEnd, "headless: stop shortly after the level is won or lost");
  app.add_option("--result", o.resultPath, "write how the run ended to FILE (one JSON object)");
  app.add_flag("--levels-report", o.levelsReport, "play every level with every skill and write a report");
  app.add_option("--runs", o.runs, "levels report: runs per level and skill (seeds 1..N)");
  app.add_option("--out", o.outDir, "levels report: the folder for report.md and winrates.png");
  app.add_flag("--check", o.check,
               "levels report: fail when the best skill loses or none wins a level, or a run times out; level bake: "
               "play the content's levels --from N --to M as shipped and fail when one plays outside its band");
  app.add_option("--every", o.bakeEvery, "level bake --check: every K-th level from --from (and --to)");
  app.add_option("--jobs", o.jobs, "levels report: runs at once (default: one per core)");
  bool listTypes = false;
  app.add_flag("--list-types", listTypes, "print every component type with its fields (authored or state) and exit");
  app.set_version_flag("--version", std::string("botyard ") + BOTYARD_VERSION);
  // Success is itself a ParseError in CLI11, so it has to be caught first; otherwise --help and
  // --version would end as failures. Real parse errors go through Fail and exit with 2 instead of
  // the library's own codes.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }
  // Needs neither a content folder nor valid values in the other options, so it is answered before
  // they are looked at.
  if (listTypes) {
    std::fputs(ListTypes().c_str(), stdout);
    return 0;
  }

  if (!o.autoplay.empty() && !AutoplaySkill::Find(o.autoplay))
    return Fail("--autoplay takes one of " + AutoplaySkill::NameList() + ", not \"" + o.autoplay + "\"");
  // An empty level means the progression's pick, so --level "" would otherwise pass unnoticed as
  // if the option had not been given.
  if (o.level.empty() && app.count("--level")) return Fail("--level needs a level name");
  // Loads the recording with this build's id, prints the link text alone on stdout and exits
  // without starting the game. A recording that fails to load ends with the loader's message.
  if (printLink) {
    if (o.replayPath.empty()) return Fail("--print-link needs --replay FILE");
    ReplayFile replay;
    std::string error;
    if (!replay.Load(o.replayPath, BOTYARD_BUILD_ID, &error)) return Fail(error);
    std::printf("%s\n", ReplayLink::Encode(replay).c_str());
    return 0;
  }
  if (!o.replayPath.empty() && !o.replayLink.empty()) return Fail("--replay and --replay-link: one replay at a time");
  // The test is whether an option was given, not whether its value differs from the default:
  // --seed 1 is refused next to a replay although 1 is the default seed.
  if (!o.replayPath.empty() || !o.replayLink.empty())
    for (const char* other : {"--input", "--autoplay", "--level", "--scene", "--seed", "--data-dir", "--size", "--dt"})
      if (app.count(other))
        return Fail(std::string("--replay plays the attempt as it was recorded: it takes no ") + other);
  // A value made of digits alone is a level number; one with any other character, such as Level5,
  // is kept as a template name and skips this block.
  if (!o.level.empty() && o.level.find_first_not_of("0123456789") == std::string::npos) {
    // More than seven characters become 0, which the range check refuses, so strtol never sees a
    // number too large for a long. Leading zeros count towards the length: 0000012 is level 12,
    // while 00000012 is refused.
    const long number = o.level.size() > 7 ? 0 : std::strtol(o.level.c_str(), nullptr, 10);
    if (number < 1 || number > kLastLevelNumber)
      return Fail("--level takes a level name or a number from 1 to " + std::to_string(kLastLevelNumber));
    // Only numbers from kFirstGenerated up are noted here; for a hand-made level generatedLevel
    // stays 0. Either way the number is replaced by its template name, so later code deals with
    // names only.
    if (number >= LevelGenerator::kFirstGenerated) o.generatedLevel = int(number);
    o.level = LevelGenerator::TemplateName(int(number));
  }
  // With --dump-level the candidate belongs to the dumped level and is checked there. Otherwise it
  // needs a generated level given by number: a template name leaves generatedLevel at 0 and is
  // refused, even if it names a generated level.
  if (app.count("--candidate") && !app.count("--dump-level")) {
    if (!o.generatedLevel) return Fail("--candidate needs --level N of a generated level");
    if (candidate < 0 || candidate > LevelGenerator::kMaxCandidate)
      return Fail("--candidate takes a number from 0 to " + std::to_string(LevelGenerator::kMaxCandidate));
    // Replaces the plain name chosen above with the name of this one candidate.
    o.level = LevelGenerator::TemplateName(o.generatedLevel, candidate);
  }
  std::string error;
  // The option's value is replaced by the folder actually found, so the modes below and the game
  // read the result of the search and not the raw argument. An empty result means failure, with
  // the reason in error.
  o.contentDir = FindContent(o.contentDir, &error);
  if (o.contentDir.empty()) return Fail(error);
  if (app.count("--dump-level")) {
    if (dumpLevel < LevelGenerator::kFirstGenerated || dumpLevel > kLastLevelNumber)
      return Fail("--dump-level takes a level number from " + std::to_string(LevelGenerator::kFirstGenerated) +
                  " to " + std::to_string(kLastLevelNumber));
    // With a candidate the level comes straight from the generator, and the content's own levels
    // are not consulted.
    if (app.count("--candidate")) {
      if (candidate < 0 || candidate > LevelGenerator::kMaxCandidate)
        return Fail("--candidate takes a number from 0 to " + std::to_string(LevelGenerator::kMaxCandidate));
      std::fputs((LevelGenerator::Build(dumpLevel, candidate).dump(1) + "\n").c_str(), stdout);
      return 0;
    }
    // The level as the game plays it: the content's baked file where it ships one (the tuned candidate), the
    // level it repeats past the baked ones, else what the generator makes.
    Content content(o.contentDir);
    // The maker has to be set before the lookup, so that a level without a file in the content can
    // still be made by the generator.
    content.SetTemplateMaker(&LevelGenerator::ForTemplateName);
    // Repeated gives the number of the level that is really played for this one. When it differs
    // from the number asked for, the lookup fetches the repeated level.
    const Template level = content.FindTemplate(LevelGenerator::TemplateName(LevelGenerator::Repeated(dumpLevel)));
    if (!level) return Fail("--dump-level: the content has no level " + std::to_string(dumpLevel));
    // A copy, so the note added below goes into the printed JSON and not into the loaded template.
    // An existing comment is kept behind the note; a missing one counts as empty.
    nlohmann::json out = level.Asset()->root;
    if (LevelGenerator::Repeated(dumpLevel) != dumpLevel)
      out["comment"] = "Level " + std::to_string(dumpLevel) + " repeats level " +
                       std::to_string(LevelGenerator::Repeated(dumpLevel)) + ". " + out.value("comment", "");
    std::fputs((out.dump(1) + "\n").c_str(), stdout);
    return 0;
  }
  if (o.levelsBake) {
    if (o.runs < 1 || o.runs > 1000) return Fail("--runs must be from 1 to 1000");
    if (o.jobs < 0) return Fail("--jobs must not be negative");
    if (o.bakeEvery < 1) return Fail("--every must be 1 or more");
    // Checking returns before --out and --candidates are looked at, so it can be run without an
    // output folder; the limits on runs, jobs and every above hold for it too.
    if (o.check) return LevelBake(o, argv[0]).Check();
    if (o.outDir.empty()) return Fail("--levels-bake needs --out DIR");
    // Candidates are numbered from 0 to kMaxCandidate, which makes kMaxCandidate + 1 of them; this
    // option is a count and not a number of one.
    if (o.bakeCandidates < 1 || o.bakeCandidates > LevelGenerator::kMaxCandidate + 1)
      return Fail("--candidates must be from 1 to " + std::to_string(LevelGenerator::kMaxCandidate + 1));
    return LevelBake(o, argv[0]).Run();
  }
  if (o.levelsReport) {
    // Either option alone turns the generated levels on, and the other end keeps its default: --to
    // 40 plays 13 to 40, --from 50 plays 50 to 200.
    o.reportGenerated = app.count("--from") || app.count("--to");
    if (o.runs < 1 || o.runs > 1000) return Fail("--runs must be from 1 to 1000");
    if (o.jobs < 0) return Fail("--jobs must not be negative");
    if (o.outDir.empty()) return Fail("--levels-report needs --out DIR");
    // Checked here as well because the report returns before the general check of --seconds
    // further down.
    if (!std::isfinite(o.seconds) || o.seconds < 0) return Fail("--seconds must be a finite, non-negative number");
    return LevelsReport(o, argv[0]).Run();
  }
  if (!size.empty()) {
    if (!ParseSize(size, o.width, o.height)) return Fail("--size takes WxH, for example 1080x1920");
    // Lets later code tell a size that was asked for from a default, even when the two are equal.
    // Without --size a headless run keeps 1080x1920 and a window gets 540x960.
    o.sizeGiven = true;
  } else if (!o.headless) {
    o.width = 540;
    o.height = 960;
  }
  // A step below a microsecond is lost against the game clock (as a float it may even be 0): time would
  // never reach the end of the run.
  if (!(o.dt >= 1e-6 && o.dt <= 1.0)) return Fail("--dt must be from 0.000001 to 1");
  // Has to come before the sign check: NaN compares false with everything, so "< 0" alone would
  // let it through.
  if (!std::isfinite(o.seconds)) return Fail("--seconds must be a finite number");
  if (o.seconds < 0 || o.frames < 0) return Fail("--seconds and --frames must not be negative");
  for (auto& s : screenshots) {
    size_t at = s.rfind('@');
    if (at == std::string::npos || at == 0) return Fail("--screenshot takes FILE@SECONDS, not \"" + s + "\"");
    char* end = nullptr;
    double t = std::strtod(s.c_str() + at + 1, &end);
    // Three refusals: nothing was read as a number (end did not move), text is left after it (as
    // in 2.5s), or the time is negative. Written as !(t >= 0), the last test catches NaN too.
    if (end == s.c_str() + at + 1 || *end != 0 || !(t >= 0)) return Fail("--screenshot: bad time in \"" + s + "\"");
    o.screenshots.push_back({s.substr(0, at), t});
  }
  // Only checks the text; the parsed number is dropped and the option travels on as a string,
  // because it must also be able to say never. An empty value means the option was not used.
  if (o.sdkReady != "never" && !o.sdkReady.empty()) {
    char* end = nullptr;
    double t = std::strtod(o.sdkReady.c_str(), &end);
    if (end == o.sdkReady.c_str() || *end != 0 || !(t >= 0)) return Fail("--sdk-ready takes SECONDS or never");
  }
  // Reached only when no other mode was chosen and the checks above have passed; the game's result
  // becomes the exit code of the process.
  return RunGame(o);
}

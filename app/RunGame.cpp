#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/LevelList.h"
#include "app/OutputPath.h"
#include "app/RunOptions.h"
#include "app/RunOutcome.h"
#include "autoplay/AutoplayPlayer.h"
#include "autoplay/DemoDirector.h"
#include "flow/ContentReload.h"
#include "flow/AttemptRecorder.h"
#include "flow/LevelManager.h"
#include "flow/NextLoad.h"
#include "flow/ReplayFile.h"
#include "flow/ReplayLink.h"
#include "levelgen/LevelGenerator.h"
#include "movement/ControlScheme.h"
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Random.h"
#include "platform/core/Content.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Watch.h"
#include "platform/sdl/DesktopFolders.h"
#include "platform/sdl/Frontend.h"
#include "platform/sdl/SystemLocales.h"
#include "platform/ui/UiText.h"
#include "platform/sdl/Inspector.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/web/BrowserFrontend.h"
#else
#include <SDL.h>
#endif
#include "platform/services/Haptics.h"
#include "platform/services/Publisher.h"

namespace botyard {

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "botyard: %s\n", message.c_str());
  return 2;
}

constexpr double kAfterEnd = 1.0;         // --until-end: game seconds run on after the level's end
constexpr double kUntilEndLimit = 600.0;  // --until-end without --seconds

// Screenshots are taken after the first frame whose run time reaches theirs: the game time, or the frames'
// own time where that is later (a paused game's clock stands still, its screens do not).
class Screenshots {
 public:
  explicit Screenshots(const RunOptions& o) : shots_(o.screenshots), size_(o.width, o.height), inspector_(true) {
    // --inspect: the inspector's panel over the frames, open on that object.
    if (!o.inspect.empty()) {
      inspector_.OpenOn(o.inspect);
      frames_.SetInspector(&inspector_);
    }
  }
  double LastTime() const {
    double t = 0;
    for (auto& s : shots_) t = std::max(t, s.seconds);
    return t;
  }
  bool Pending() const { return taken_ < shots_.size(); }
  // False with `error` set when a frame cannot be rendered or written.
  bool TakeDue(Engine& engine, double now, std::string& error) {
    for (auto& s : shots_) {
      if (s.file.empty() || now < s.seconds - 1e-9) continue;
      // Checked again as it is written: what was a regular file at the start may not be one now.
      if (OutputPath::Resolve("--screenshot", s.file, DataFolder::Path(), true, &error).empty()) return false;
      if (!frames_.Capture(engine, size_, s.file, error)) {
        error = "screenshot: " + error;
        return false;
      }
      Log::Info("screenshot " + s.file);
      s.file.clear();
      ++taken_;
    }
    return true;
  }

 private:
  std::vector<Screenshot> shots_;
  glm::ivec2 size_;
  size_t taken_ = 0;
  Inspector inspector_;
  OffscreenFrames frames_;
};

std::string NothingToPlay(const std::string& reason) { return "nothing to play: " + reason; }

// Fixed frame time, no wall clock: the same options, seed and input give the same trace, byte for byte.
int RunHeadless(Engine& engine, const RunOptions& o, Watch& watch, RunOutcome& outcome, const std::string& cannotPlay,
                ContentReload* reload) {
  Screenshots shots(o);
  // A run that stops at the level's end still needs a bound: a level can be left with nobody to end it.
  double seconds = o.seconds > 0 ? o.seconds : (o.frames > 0 ? 0 : (o.untilEnd ? kUntilEndLimit : 10.0));
  // A screenshot later than the run's end extends the run to it.
  if (seconds > 0 || o.screenshots.size()) seconds = std::max(seconds, shots.LastTime() + 1e-6);
  std::string error;
  if (!shots.TakeDue(engine, Time::time, error)) return Fail(error);
  int64_t frame = 0;
  // The run's frames count towards its seconds even while the game's clock stands still (a pause): a
  // paused game would otherwise never reach the end of the run.
  double frameSeconds = 0.0;
  while (true) {
    if (o.frames > 0 && frame >= o.frames && !shots.Pending()) break;
    if (seconds > 0 && std::max(Time::time.Get(), frameSeconds) >= seconds - 1e-9) break;
    engine.Tick(float(o.dt));
    if (!cannotPlay.empty()) return Fail(NothingToPlay(cannotPlay));
    ++frame;
    frameSeconds += double(float(o.dt));
    watch.Check(engine);
    outcome.Observe(Time::time);
    // The run's own clock: a paused game still sees its files change.
    if (reload) reload->Poll(frameSeconds);
    if (!shots.TakeDue(engine, std::max(Time::time.Get(), frameSeconds), error)) return Fail(error);
    if (o.untilEnd && outcome.Ended() && Time::time >= outcome.EndedAt() + kAfterEnd - 1e-9 && !shots.Pending()) break;
  }
  return 0;
}

// What a run holds while it lasts, in the order it is made (and taken down in reverse).
struct GameSession {
  InputScript script;
  Subscription traceLog;
  std::unique_ptr<Engine> engine;
  Watch watch;
  std::unique_ptr<AutoplayPlayer> player;
  RunOutcome outcome;
  std::string cannotPlay;  // why the content leaves nothing to play, once the game has said so
  Subscription cannotPlayHeard;
  std::unique_ptr<ContentReload> reload;  // --watch-content
};

// The options' output files where they really go, refused inside the data folder or over anything but a
// regular file (see OutputPath).
bool ResolveOutputs(RunOptions& o, const std::string& dataFolder, std::string& error) {
  auto resolve = [&](const char* option, std::string& path, bool regularOnly) {
    if (path.empty()) return true;
    path = OutputPath::Resolve(option, path, dataFolder, regularOnly, &error);
    return !path.empty();
  };
  // A trace is written as it goes, so a pipe or a terminal is a fine place for it.
  if (!resolve("--trace", o.tracePath, false) || !resolve("--result", o.resultPath, true)) return false;
  for (auto& shot : o.screenshots)
    if (!resolve("--screenshot", shot.file, true)) return false;
  return true;
}

int Run(RunOptions o);

// The build a replay is stamped with: the version and the source commit it was built from.
std::string BuildId() { return BOTYARD_BUILD_ID; }

}  // namespace

int RunGame(const RunOptions& options) {
  // A file system error anywhere on the way (a name too long, a folder that cannot be read) ends the run
  // with what the system says, like every other bad file.
  try {
    return Run(options);
  } catch (const std::filesystem::filesystem_error& e) {
    Trace::Close();
    const std::string where = e.path1().empty() ? std::string() : " (" + e.path1().string() + ")";
    return Fail(e.code().message() + where);
  }
}

namespace {

int Run(RunOptions o) {
  std::string error;
  const std::string& content = o.contentDir;
  std::error_code fsError;
  if (!std::filesystem::is_directory(content, fsError)) return Fail("no content folder at " + content);
  AttemptRecorder::buildId = BuildId();
  AttemptRecorder::logLinks = !o.headless;
  std::optional<ReplayFile> replay;
  if (!o.replayPath.empty()) {
    replay.emplace();
    if (!replay->Load(o.replayPath, AttemptRecorder::buildId, &error)) return Fail(error);
  }
  if (!o.replayLink.empty()) {
    replay.emplace();
    if (ReplayLink::Decode(o.replayLink, AttemptRecorder::buildId, *replay, &error)) {
      o.replayPath = "link";
    } else {
#ifdef __EMSCRIPTEN__
      // The page shows why over the game, which goes on to its home panel as if it had been opened without
      // the link (the page keeps nothing of a tab opened from one).
      Log::Error(error);
      replay.reset();
#else
      return Fail(error);
#endif
    }
  }
  if (replay) {
    o.seed = replay->seed;
    o.scene = replay->scene;
    o.width = replay->width;
    o.height = replay->height;
    o.frames = replay->Frames();
    o.seconds = 0;
  }
  // --data-dir, else headless a scratch folder (never the player's progress), else the player's own.
  std::optional<ScratchFolder> scratch;
  std::string dataDir = o.dataDir;
  if (dataDir.empty() && (o.headless || replay)) {
    // A replay plays in a folder of its own, from the settings stored as its attempt began.
#ifdef __EMSCRIPTEN__
    // The page's loop runs on after this function returns: a folder of the page's memory, gone with the page.
    dataDir = "/tmp/replay-progress";
    if (!std::filesystem::create_directories(dataDir, fsError) && fsError) return Fail(dataDir + ": " + fsError.message());
#else
    scratch.emplace(&error);
    dataDir = scratch->Path();
#endif
    if (replay && !dataDir.empty() &&
        !WriteFileAtomically(dataDir + "/settings.json", nlohmann::json(replay->settings).dump(1) + "\n", &error))
      return Fail(error);
  } else if (dataDir.empty()) {
    dataDir = DesktopFolders::PlayerData(&error);
  }
  if (dataDir.empty() || !DataFolder::Set(dataDir, &error)) return Fail(error);
  if (!ResolveOutputs(o, DataFolder::Path(), error)) return Fail(error);
#ifndef __EMSCRIPTEN__
  // In a window the terminal keeps to errors (and the information lines with --log); the log file in the data
  // folder has every line. Headless runs print every line, as they always have.
  LogFile logFile;
  if (!o.headless) {
    std::string why;
    if (!logFile.Open(DataFolder::Path() + "/" + LogFile::kFileName, &why)) Log::Error(why);
    Log::SetInfoStderr(o.log);
  }
#endif
  if (!o.level.empty() && !o.generatedLevel) {
    // The level must be one the game's LevelManager knows, in whichever scene of the run it lives.
    std::vector<std::string> levels;
    std::string found;
    if (!LevelList::Read(content, o.scene, levels, &found))
      return Fail("--level: no scene in " + content + " has a LevelManager");
    if (std::find(levels.begin(), levels.end(), o.level) == levels.end())
      return Fail("--level: no level \"" + o.level + "\" in scene \"" + found + "\" (it has " + LevelList::Joined(levels) + ")");
  }

  auto session = std::make_unique<GameSession>();
  InputScript& script = session->script;
  if (!o.inputScript.empty() && !script.Load(o.inputScript, &error)) return Fail(error);
  const AutoplaySkill* skill = o.autoplay.empty() ? nullptr : AutoplaySkill::Find(o.autoplay);
  if (!o.autoplay.empty() && !skill) return Fail("--autoplay takes one of " + AutoplaySkill::NameList());
  if (!o.tracePath.empty() && !Trace::Open(o.tracePath, &error)) return Fail(error);

  if (o.sdkReady == "never") Publisher::SetReadyDelay(std::nullopt);
  else if (!o.sdkReady.empty()) Publisher::SetReadyDelay(std::strtod(o.sdkReady.c_str(), nullptr));

  session->traceLog = Log::AddSink([](LogLevel level, const std::string& text) {
    Trace::Write("log", {{"level", level == LogLevel::Info ? "info" : "error"}, {"text", text}});
  });

  EngineOptions eo;
  eo.contentFolder = content;
  eo.dataFolder = DataFolder::Path();
  eo.seed = o.seed;
  auto& engine = session->engine;
  // Levels past the hand-made ones that the content does not ship are made by the level generator.
  eo.templateMaker = &LevelGenerator::ForTemplateName;
  engine = std::make_unique<Engine>(eo);
  Screen::width = o.width;
  Screen::height = o.height;
  // The language: --language, else the player's stored choice, else the system's (a window's: a headless run
  // speaks English unless told), else English.
  if (!o.language.empty() && !Strings::Find(o.language)) {
    std::string all;
    for (const std::string& code : Strings::Languages()) all += (all.empty() ? "" : ", ") + code;
    engine.reset();
    Trace::Close();
    return Fail("--language: no language \"" + o.language.substr(0, 20) + "\" (the game has " + all + ")");
  }
  std::vector<std::string> system = o.systemLanguages;
  if (system.empty() && !o.headless) system = SystemLocales::Preferred();
  Strings::Use(!o.language.empty() ? o.language : Strings::Choose(Settings::GetInt(Strings::kLanguageKey, 0), system));
  UiText::UseStoredSize();
#ifdef __EMSCRIPTEN__
  // For the page (and its test): the language the game speaks.
  EM_ASM({ (window.botyard = window.botyard || {}).language = UTF8ToString($0); }, Strings::Current().c_str());
#endif

  session->cannotPlayHeard = Application::OnCannotPlay.Subscribe([&why = session->cannotPlay](const std::string& r) {
    if (why.empty()) why = r;
  });
  Watch& watch = session->watch;
  for (auto& w : o.watches)
    if (!watch.Add(w, &error)) {
      engine.reset();
      Trace::Close();
      return Fail(error);
    }
  auto& player = session->player;
  if (skill) {
    player = std::make_unique<AutoplayPlayer>(*skill, o.seed);
    if (!o.inputScript.empty()) player->Install([&feed = session->script](double t) { feed.FeedUntil(t); });
    else player->Install();
  } else if (!o.inputScript.empty()) {
    script.Install();
  }
  // Read by the level manager before the first frame, when it clones the level.
  LevelManager::forcedLevel = o.level;

  std::string scene = o.scene;
  if (scene.empty()) {
    if (engine->GetContent().BuildOrder().empty()) return Fail("content has no scenes in build.json");
    scene = engine->GetContent().BuildOrder().front();
  }
  const std::filesystem::path sceneFile = std::filesystem::path(content) / "scenes" / (scene + ".json");
  const bool sceneThere = std::filesystem::is_regular_file(sceneFile, fsError);
  AttemptRecorder& recorder = engine->Service<AttemptRecorder>();
  // The player's own play is kept; an autoplayer's runs (the levels report, the bake) are not.
  recorder.SetRecording(!replay && (!skill || o.recordAutoplay));
  // SHOW ME and WATCH REPLAY on the panels.
  if (!replay) DemoDirector::Install();
  if (replay) {
    // From the very moment the attempt began: its clocks, its random streams, what its load was asked for.
    recorder.Suspend(true);
    engine->SetClock(replay->clock);
    Random::Game().SetState(replay->random);
    Random::Looks().SetState(replay->looks);
    replay->AskNextLoad();
    if (!replay->Script(script, &error)) return Fail(error);
    script.Install();
    // The player's own finger does not steer a replay.
    Input::SetDivert([](const InputEvent&) {});
    engine->SetStepSource([steps = replay->steps, at = size_t(0), left = int64_t(0)](float dt) mutable {
      if (left == 0 && at < steps.size()) left = steps[at++].second;
      if (left == 0) return dt;  // past its end the window's clock runs on
      --left;
      return steps[at - 1].first;
    });
    Log::Info("replay " + o.replayPath + ": level " + replay->level + ", " + replay->outcome + ", " +
              std::to_string(replay->Frames()) + " frames");
  }
  if (fsError && fsError != std::errc::no_such_file_or_directory && fsError != std::errc::not_a_directory)
    return Fail("scene \"" + (scene.size() > 60 ? scene.substr(0, 60) + "..." : scene) + "\": " + fsError.message());
  if (!sceneThere) return Fail("no scene \"" + scene + "\" in " + content);
  if (!engine->LoadSceneNow(scene)) return Fail("scene \"" + scene + "\" cannot be read (see the error above)");
  if (replay)
    DemoDirector::ShowBanner(Strings::Text("demo.replay"),
                             Strings::Format(o.headless ? "replay.outcome." + replay->outcome
                                                        : "replay.outcomeInWindow." + replay->outcome,
                                             {{"level", replay->level}}),
                             false);
  if (player && ControlScheme::Current() != ControlSchemeType::FingerFollow)
    Log::Error("autoplay: the autoplayer plays the finger-follow controls, and the stored control scheme is " +
               std::string(EnumName(ControlScheme::Current())) + ": it will not touch the launcher");
  watch.Check(*engine);
  if (o.watchContent) session->reload = std::make_unique<ContentReload>(*engine);
  RunOutcome& outcome = session->outcome;
  const std::string& cannotPlay = session->cannotPlay;

  int code = 0;
  if (o.headless) {
    // Headless runs record haptic impulses into the trace instead of shaking anything.
    RecordingHaptics recorder(true);
    Haptics::SetBackend(&recorder);
    code = RunHeadless(*engine, o, watch, outcome, cannotPlay, session->reload.get());
    Haptics::SetBackend(nullptr);
  } else {
    WindowRun run;
    run.size = {o.width, o.height};
    run.seconds = o.seconds;
    // A replay's window closes a moment after its last frame.
    if (replay) run.seconds = replay->clock.time + replay->Seconds() + 3.0;
    for (auto& s : o.screenshots) run.screenshots.push_back({s.file, s.seconds});
    run.inspector = o.inspector || !o.inspect.empty();
    run.inspect = o.inspect;
    run.afterFrame = [&watch, &outcome, &game = *engine, &cannotPlay, reload = session->reload.get(),
                      started = std::chrono::steady_clock::now()] {
      watch.Check(game);
      outcome.Observe(Time::time);
      if (reload) reload->Poll(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      if (cannotPlay.empty()) return;
#ifdef __EMSCRIPTEN__
      // The page shows the line in place of the game.
      StopInBrowser();
      Fail(NothingToPlay(cannotPlay));
#else
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
#endif
    };
#ifdef __EMSCRIPTEN__
    code = RunInBrowser(*engine, run);
    // The page's frames go on with this run once RunGame has returned: it lasts as long as the page.
    if (code == 0) {
      session.release();
      return 0;
    }
#else
    code = RunWindow(*engine, run);
    if (code == 0 && !cannotPlay.empty()) {
      // Instead of an empty field: the reason, on the screen as on stderr.
      code = Fail(NothingToPlay(cannotPlay));
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Botyard", ("Botyard cannot be played: " + cannotPlay).c_str(),
                               nullptr);
    }
#endif
  }
  if (code == 0 && !o.resultPath.empty()) {
    const nlohmann::json result = outcome.Result(o.autoplay, o.seed, Time::time);
    if (OutputPath::Resolve("--result", o.resultPath, DataFolder::Path(), true, &error).empty()) code = Fail(error);
    else if (!RunOutcome::Write(o.resultPath, result, error)) code = Fail("--result: " + error);
  }
  recorder.Finish();
  player.reset();
  LevelManager::forcedLevel.clear();
  engine.reset();
  Trace::Close();
  return code;
}

}  // namespace

}  // namespace botyard

/*
 * Follows an attempt through the engine's calls. SceneLoading notes the start in current_,
 * SceneLoaded drops scenes without a GameManager and hooks the input, and Update counts frames
 * until the game state says won or lost. End stores the attempt and, unless it was left, opens the
 * tail, in which Update only counts further frames; EndTail then writes the stored file again with
 * them.
 */
#include "flow/AttemptRecorder.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/NextLoad.h"
#include "flow/ReplayLink.h"
#include "flow/ReplayStore.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

namespace botyard {

AttemptRecorder::~AttemptRecorder() { Input::SetRecorder(nullptr); }

// A tail still running is closed first, so its kept file gets its frames; an attempt in progress
// is dropped without being stored.
void AttemptRecorder::Suspend(bool on) {
  suspended_ = on;
  if (!on) return;
  if (inTail_) EndTail();
  winLink_.clear();
  inProgress_ = false;
  Input::SetRecorder(nullptr);
}

bool AttemptRecorder::LastStart(ReplayFile& start) const {
  if (!hasStart_) return false;
  start = lastStart_;
  return true;
}

void AttemptRecorder::SceneLoading(const std::string& name) {
  if (inProgress_) End("left");
  if (inTail_) EndTail();
  winLink_.clear();
  if (suspended_) return;
  ReplayFile& r = current_;
  r = ReplayFile();
  r.build = buildId;
  r.scene = name;
  const NextLoad::Level& asked = NextLoad::Get().AskedLevel();
  // A forced level takes precedence over the one asked for, and then the stars flag stays false
  // and the number 0.
  r.ask = !LevelManager::forcedLevel.empty() ? LevelManager::forcedLevel : asked.name;
  r.askStars = LevelManager::forcedLevel.empty() && asked.replay;
  r.askNumber = r.askStars ? asked.number : 0;
  r.askHome = NextLoad::Get().AskedHome();
  r.seed = Engine::Get().Seed();
  r.clock = Engine::Get().GetClock();
  r.random = Random::Game().GetState();
  r.looks = Random::Looks().GetState();
  r.settings = Settings::All();
  r.width = Screen::width;
  r.height = Screen::height;
  inProgress_ = true;
}

void AttemptRecorder::SceneLoaded() {
  if (!inProgress_) return;
  if (!GameManager::Instance()) {  // a scene without play (the loading scene) is no attempt
    inProgress_ = false;
    return;
  }
  if (recording_)
    Input::SetRecorder([this](double time, const InputEvent& e) { current_.input.push_back(InputScript::Line(time, e)); });
}

// Equal frame times in a row share one entry: three frames of 0.02 s and one of 0.04 s become
// (0.02, 3), (0.04, 1). The comparison is exact, so the times can be played back unchanged.
void AttemptRecorder::Step() {
  auto& steps = current_.steps;
  const float dt = Time::unscaledDeltaTime;
  if (!steps.empty() && steps.back().first == dt) ++steps.back().second;
  else steps.emplace_back(dt, 1);
}

void AttemptRecorder::Update() {
  if (inTail_) {
    Step();
    if ((tailLeft_ -= double(Time::unscaledDeltaTime)) <= 0) EndTail();
    return;
  }
  if (!inProgress_) return;
  Step();
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (LevelManager* lm = gm->levelManager.Get(); lm && current_.level.empty()) {
    current_.level = lm->SpawnedName();
    // The name stays empty until a level has spawned, and frames may have been counted by then, so
    // the copy kept for playing again drops its input and steps.
    if (!current_.level.empty()) {
      lastStart_ = current_;
      lastStart_.input.clear();
      lastStart_.steps.clear();
      hasStart_ = true;
    }
  }
  if (gm->CheckState(GameState::Completed)) End("won");
  else if (gm->CheckState(GameState::GameOver)) End("lost");
}

void AttemptRecorder::End(const std::string& outcome) {
  inProgress_ = false;
  Input::SetRecorder(nullptr);
  // Returning here also leaves inTail_ false, so an attempt that is not stored has no tail.
  if (!recording_ || current_.level.empty()) return;
  // An attempt given up before the player did anything (a home screen closed) is not worth keeping.
  if (outcome == "left" && current_.input.empty()) return;
  current_.outcome = outcome;
  std::string error;
  keptPath_.clear();
  if (!ReplayStore::Add(current_, &error, &keptPath_)) Log::Error("replays: " + error);
  if (outcome != "left") {
    inTail_ = true;
    tailLeft_ = kTail;
  }
  // The link is ready as soon as the level is won; EndTail replaces it with one that holds the
  // tail's frames too.
  if (outcome == "won") winLink_ = "index.html#replay=" + ReplayLink::Encode(current_);
}

void AttemptRecorder::EndTail() {
  inTail_ = false;
  std::string error;
  if (!keptPath_.empty() && !ReplayStore::Rewrite(keptPath_, current_, &error)) Log::Error("replays: " + error);
  if (current_.outcome != "won") return;
  winLink_ = "index.html#replay=" + ReplayLink::Encode(current_);
  // A win to show someone: its link, on the terminal (with --log), in the log file and the page's console.
  if (logLinks) Log::Info("share this win: " + winLink_);
}

void AttemptRecorder::Finish() {
  if (inProgress_) End("left");
  if (inTail_) EndTail();
}

}  // namespace botyard

/*
 * Stages a playback inside the ordinary game scene and puts the player's own surroundings back
 * afterwards. ShowMe and WatchReplay choose a start and hand it to Begin, which sets input,
 * settings and publishing aside and loads the scene. SceneLoading then restores the random state,
 * SceneLoaded starts whatever plays, Update watches for the end, and Finish undoes what Begin set
 * up. mode_ is None outside a playback, and loaded_ separates waiting for the scene from the play
 * itself. The player's input reaches Heard, which just sets flags for Update to act on.
 */
#include "autoplay/DemoDirector.h"

#include "flow/AttemptRecorder.h"
#include "flow/GameManager.h"
#include "flow/NextLoad.h"
#include "flow/ReplayStore.h"
#include "movement/ControlScheme.h"
#include "platform/core/Content.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/services/Publisher.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "screens/GameOverPanel.h"
#include "screens/PanelManager.h"

namespace botyard {

DemoDirector::DemoDirector() {
  Playback::installed = this;
  Playback::inScene = false;
  Playback::verdict = Verdict::None;
}

DemoDirector::~DemoDirector() {
  // If another Playback has taken the place since, its pointer is left alone.
  if (Playback::installed == this) Playback::installed = nullptr;
  if (mode_ != Mode::None) {
    // The run ends mid-playback: the player's values come back before the settings close.
    player_.reset();
    Input::SetDivert(nullptr);
    Settings::EndScratch();
  }
}

bool DemoDirector::ShowMe() {
  ReplayFile start;
  // A request during a playback is refused: a second Begin would overwrite saved_ with whatever
  // feeds the playback, and the source from before would be lost.
  if (mode_ != Mode::None || !AttemptRecorder::Get().LastStart(start)) return false;
  // The same level, whatever the progression would pick now.
  start.ask = start.level;
  start.askHome = false;
  Begin(Mode::Demo, start);
  return true;
}

bool DemoDirector::CanWatch(const std::string& level) {
  ReplayFile replay;
  return mode_ == Mode::None && ReplayStore::LastWin(level, AttemptRecorder::buildId, replay);
}

bool DemoDirector::WatchReplay(const std::string& level) {
  ReplayFile replay;
  if (mode_ != Mode::None || !ReplayStore::LastWin(level, AttemptRecorder::buildId, replay)) return false;
  std::string error;
  // Parsed before Begin, so a recording that yields no script is refused while settings, input and
  // publisher are still untouched.
  if (!replay.Script(script_, &error)) {
    Log::Error(error);
    return false;
  }
  Begin(Mode::Watch, replay);
  return true;
}

void DemoDirector::Begin(Mode mode, const ReplayFile& start) {
  mode_ = mode;
  start_ = start;
  loaded_ = false;
  held_ = skipPressed_ = skip_ = false;
  endAt_ = -1;
  framesLeft_ = start.Frames();
  Playback::verdict = Verdict::None;
  AttemptRecorder::Get().Suspend(true);
  // The scratch copy has to be open before the two writes below, or the playback's settings would
  // land in the player's stored ones.
  Settings::BeginScratch();
  Settings::Assume(start.settings);
  // The expert plays the finger-follow controls, whichever the player chose.
  if (mode == Mode::Demo) Settings::SetInt(ControlScheme::kKey, int32_t(ControlSchemeType::FingerFollow));
  Publisher::Get().SetMuted(true);
  saved_ = Input::Source();
  Input::SetSource(nullptr);
  Input::SetDivert([this](const InputEvent& e) { Heard(e); });
  // Last, because SceneLoading and SceneLoaded act on mode_, start_ and loaded_ as set above.
  Scenes::Load(start.scene);
}

void DemoDirector::SceneLoading(const std::string&) {
  Playback::inScene = false;
  // Once loaded_ is set, a further scene load leaves the random streams and the clock as they are.
  if (mode_ == Mode::None || loaded_) return;
  // From the attempt's very start: its random streams (the same robots come), for a replay its clocks too.
  Random::Game().SetState(start_.random);
  Random::Looks().SetState(start_.looks);
  if (mode_ == Mode::Watch) Engine::Get().SetClock(start_.clock);
  NextLoad::Get().TakeLevel();
  NextLoad::Get().TakeHome();
  start_.AskNextLoad();
}

void DemoDirector::SceneLoaded() {
  if (mode_ == Mode::None || loaded_) return;
  loaded_ = true;
  Playback::inScene = true;
  if (mode_ == Mode::Demo) {
    // Find gives null for an unknown name and the result is dereferenced at once, so the skill
    // table must keep its "expert" row.
    player_ = std::make_unique<AutoplayPlayer>(*AutoplaySkill::Find("expert"), Engine::Get().Seed());
    player_->Install();
  } else {
    script_.Install();
    // Each step is a frame time and how many frames it lasts. With {0.016, 3} and {0.033, 2},
    // three frames get 0.016, two get 0.033, framesLeft_ has dropped by 5, and later frames keep
    // their own dt. `at` already points past the current step, hence at - 1.
    Engine::Get().SetStepSource([this, steps = start_.steps, at = size_t(0), left = int64_t(0)](float dt) mutable {
      if (left == 0 && at < steps.size()) left = steps[at++].second;
      if (left == 0) return dt;
      --left;
      --framesLeft_;
      return steps[at - 1].first;
    });
  }
  banner_ = mode_ == Mode::Demo ? ShowBanner(Strings::Text("demo.label"), "", true)
                                : ShowBanner(Strings::Text("demo.replay"), Strings::Text("demo.replayHint"), true);
  Log::Info(std::string(mode_ == Mode::Demo ? "demo: the expert plays " : "replay: ") + start_.level);
}

SceneObject* DemoDirector::ShowBanner(const std::string& label, const std::string& hint, bool skip) {
  Engine& engine = Engine::Get();
  SceneObject* canvas = Engine::Find("Canvas");
  if (!canvas || !engine.GetContent().HasTemplate(kBanner)) return nullptr;
  SceneObject* banner = Engine::Clone(engine.GetContent().FindTemplate(kBanner), canvas);
  if (!banner) return nullptr;
  // A child the template lacks is passed over, so a banner without a Hint still shows its label.
  auto setText = [&](const char* child, const std::string& text) {
    if (SceneObject* o = banner->FindChild(child))
      if (UiText* t = o->GetComponent<UiText>()) t->text = text;
  };
  setText("Label", label);
  if (!hint.empty()) setText("Hint", hint);
  if (!skip)
    if (SceneObject* o = banner->FindChild("Skip")) o->SetActive(false);
  return banner;
}

// Where a press begins decides what it is until it ends. One begun on SKIP never speeds the demo
// up and skips only if it also ends there; one begun elsewhere holds, even if it is lifted over
// SKIP.
void DemoDirector::Heard(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Down:
      skipPressed_ = OnSkip(e.position);
      held_ = !skipPressed_;
      break;
    case InputEvent::Up:
      if (skipPressed_ && (!e.hasPosition || OnSkip(e.position))) skip_ = true;
      held_ = skipPressed_ = false;
      break;
    case InputEvent::Cancel: held_ = skipPressed_ = false; break;
    case InputEvent::Move:
    case InputEvent::KeyPress: break;
  }
}

// False while no banner is up, so a press then counts as holding the screen.
bool DemoDirector::OnSkip(glm::vec2 pixels) const {
  SceneObject* banner = banner_.Get();
  SceneObject* skip = banner ? banner->FindChild("Skip") : nullptr;
  UiButton* button = skip ? skip->GetComponent<UiButton>() : nullptr;
  const Canvas* canvas = skip ? skip->GetComponentInParent<Canvas>() : nullptr;
  return button && canvas && canvas->ButtonAt(pixels) == button;
}

void DemoDirector::Update() {
  if (mode_ == Mode::None) return;
  // A script standing in for the player goes on, heard as the player's finger.
  if (saved_) {
    // Called through a copy: if the call led to saved_ being replaced, the function would
    // otherwise be destroyed while running.
    auto source = saved_;
    Input::SetDivert([this](const InputEvent& e) { Heard(e); });
    source(Time::time);
  }
  if (!loaded_) return;
  // Demo only: a replay takes its frame times from the recording, so holding does not hurry it.
  if (mode_ == Mode::Demo) Time::timeScale = held_ ? kFast : 1.0f;
  GameManager* gm = GameManager::Instance();
  // endAt_ below zero means no end has been seen yet, so the verdict and the deadline are set
  // once. A win at time 40 finishes at 41.5, a loss at 42.5.
  if (endAt_ < 0 && gm && (gm->CheckState(GameState::Completed) || gm->CheckState(GameState::GameOver))) {
    const bool won = gm->CheckState(GameState::Completed);
    if (mode_ == Mode::Demo) {
      Playback::verdict = won ? Verdict::Won : Verdict::Lost;
      player_.reset();  // no taps on the panels: the demo is over
      Log::Info(won ? "demo: the expert won the level" : "demo: the expert lost the level");
    }
    endAt_ = Time::time + (won ? kAfterWin : kAfterLoss);
  }
  // A replay whose recorded frames run out without reaching an end state still finishes, 1.5
  // seconds later.
  if (mode_ == Mode::Watch && framesLeft_ <= 0 && endAt_ < 0) endAt_ = Time::time + kAfterWin;
  // A skip after the level has ended just cuts the wait short; the Won or Lost already set stays.
  if (skip_ && Playback::verdict == Verdict::None && mode_ == Mode::Demo) Playback::verdict = Verdict::Skipped;
  if (skip_ || (endAt_ >= 0 && Time::time >= endAt_)) Finish();
}

void DemoDirector::Finish() {
  const Mode mode = mode_;
  // Cleared before the scene load below, so that SceneLoading and SceneLoaded treat it as an
  // ordinary one. The local copy keeps which ending to take.
  mode_ = Mode::None;
  player_.reset();
  Input::SetSource(saved_);
  saved_ = nullptr;
  Input::SetDivert(nullptr);
  Engine::Get().SetStepSource(nullptr);
  Time::timeScale = 1.0f;
  if (SceneObject* banner = banner_.Get()) {
    banner->SetActive(false);
    Engine::Destroy(banner);
  }
  // Ended before the next scene loads or the panel opens, so both work with the player's own
  // settings.
  Settings::EndScratch();
  Publisher::Get().SetMuted(false);
  AttemptRecorder::Get().Suspend(false);
  if (mode == Mode::Watch) {
    // As the claim would: on to what the progression plays next.
    Scenes::Load(start_.scene);
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Robots still rolling (a skip) stop and go; the field is left as the demo left it.
  gm->SetState(GameState::GameOver);
  if (PanelManager* pm = gm->panelManager.Get()) {
    pm->ChangeState(Panels::HUDPanel, false, 0.0f);
    pm->ChangeState(Panels::LevelCompletePanel, false, 0.0f);
    // After a lost demo the game-over panel can already be open, so it is told directly to show
    // the verdict.
    if (SceneObject* panel = pm->FindPanel(Panels::GameOverPanel); panel && panel->activeSelf())
      if (GameOverPanel* over = panel->GetComponent<GameOverPanel>()) over->ShowVerdict();
    pm->ChangeState(Panels::GameOverPanel, true, 0.0f);
  }
}

}  // namespace botyard

#pragma once
// Plays a level for the player to watch, in the game scene, under a banner ("DEMO" or "REPLAY") with a SKIP
// control: the expert autoplayer showing the latest attempt's level from its start ("show me"), or a won
// attempt from the replay store, exactly as it was played. Nothing of it is kept: the stored settings are a
// scratch copy while it plays (coins, stars, progress, keys), the publisher hears nothing, no attempt is
// recorded. The player's finger never reaches the game meanwhile: holding the screen runs a demo faster,
// a tap on SKIP ends it. After a demo the game-over panel is up again, saying how the expert did; after a
// replay the game goes on as the level-complete panel's claim would.
#include <memory>
#include <string>

#include "autoplay/AutoplayPlayer.h"
#include "flow/Playback.h"
#include "flow/ReplayFile.h"
#include "platform/core/Component.h"
#include "platform/core/InputScript.h"

namespace botyard {

class DemoDirector : public EngineSystem, public Playback {
 public:
  static constexpr float kFast = 4.0f;           // game seconds per second while the player holds the screen
  static constexpr double kAfterWin = 1.5;       // after Completed: the level-complete panel is up by then
  static constexpr double kAfterLoss = 2.5;      // after GameOver: the game-over panel is up by then
  static constexpr const char* kBanner = "DemoBanner";

  // Made with the engine's services and installed as the game's Playback.
  static DemoDirector& Install() { return Engine::Get().Service<DemoDirector>(); }
  DemoDirector();
  ~DemoDirector() override;

  bool ShowMe() override;
  bool CanWatch(const std::string& level) override;
  bool WatchReplay(const std::string& level) override;
  bool Playing() const { return mode_ != Mode::None; }
  // The banner over the game scene's canvas, labelled; `hint` under the label; without `skip` no SKIP
  // control (a replay from the command line ends by itself). Null when the scene or content has none.
  static SceneObject* ShowBanner(const std::string& label, const std::string& hint, bool skip);
  void Skip() { skip_ = true; }

  void SceneLoading(const std::string& name) override;
  void SceneLoaded() override;
  void Update() override;

 private:
  enum class Mode { None, Demo, Watch };
  void Begin(Mode mode, const ReplayFile& start);
  void Heard(const InputEvent& e);  // the player's own finger
  bool OnSkip(glm::vec2 pixels) const;
  void Finish();

  Mode mode_ = Mode::None;
  bool loaded_ = false;  // the playback's scene is built
  ReplayFile start_;
  std::unique_ptr<AutoplayPlayer> player_;
  InputScript script_;
  std::function<void(double)> saved_;  // the input source before (a test's script): heard as the player
  Ref<SceneObject> banner_;
  bool held_ = false, skipPressed_ = false, skip_ = false;
  double endAt_ = -1;
  int64_t framesLeft_ = 0;
};

}  // namespace botyard

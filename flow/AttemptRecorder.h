#pragma once
// Keeps every attempt: each load of a scene with a GameManager starts one, noted as it begins (the clocks,
// both random generators, the stored settings, what the load was asked to play); the frame times and, when
// the run records, every input event follow, until the level is won or lost (or the attempt is left for
// another load, or the run ends). A recording run writes each attempt to the replay store as it ends.
//
// A won or lost attempt's frame times are kept a moment past its end (kTail), through its end panel's
// opening, where the progress is stored and the stars are counted: a replay plays those frames as they
// were too, instead of at the pace of the screen it is watched on. The kept file gets them when the moment
// is over (or the scene is left, or the run ends), and so does the win's link.
//
// A demo or a replay being watched is no attempt of the player's: while suspended, nothing is noted.
#include <string>

#include "flow/ReplayFile.h"
#include "platform/core/Component.h"

namespace botyard {

class AttemptRecorder : public EngineSystem {
 public:
  static AttemptRecorder& Get() { return Engine::Get().Service<AttemptRecorder>(); }
  // The build every replay is stamped with and every replay is checked against; the executable sets it.
  static inline std::string buildId = "unknown";
  // Whether a won attempt's link is logged: in a window and the page, not in the headless runs whose traces
  // the tools compare.
  static inline bool logLinks = false;

  static constexpr double kTail = 1.5;  // seconds: past the end panel's opening, a second after the end

  ~AttemptRecorder() override;
  // Input and attempts are written to the replay store (the player's own play, not an autoplayer's).
  void SetRecording(bool on) { recording_ = on; }
  void Suspend(bool on);
  // The start of the latest attempt (no input), for playing it again; false before any.
  bool LastStart(ReplayFile& start) const;
  // The link of the attempt just won (`index.html#replay=...`) while the run records; "" when the latest
  // attempt was not won or not recorded.
  const std::string& WinLink() const { return winLink_; }
  // Writes the attempt in progress as left (the run ends).
  void Finish();

  void SceneLoading(const std::string& name) override;
  void SceneLoaded() override;
  void Update() override;

 private:
  void End(const std::string& outcome);
  void Step();
  // The moment past a won or lost attempt's end is over: the kept file and the link get its frames.
  void EndTail();
  bool recording_ = false, suspended_ = false;
  bool inProgress_ = false;  // between the start and the end of an attempt
  bool inTail_ = false;      // the moment past its end
  double tailLeft_ = 0;
  std::string keptPath_;     // where the attempt in its tail was kept
  bool hasStart_ = false;
  ReplayFile current_;
  ReplayFile lastStart_;
  std::string winLink_;
};

}  // namespace botyard

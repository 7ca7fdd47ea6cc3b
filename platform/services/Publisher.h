#pragma once
// The publisher SDK: initialisation, a ready listener and level analytics. Ours is a local recorder: every
// call (and the ready report) is appended as one JSON line to <data folder>/analytics.jsonl and written to
// the trace as kind "sdk". The record is bounded: at kAnalyticsMaxBytes it moves to analytics.jsonl.1 and a
// new one begins (an AppendFile: only ever a regular file, never through a link), and it stays open between
// calls, so that the browser does not store the player's folder again for every line. It reports ready from its Update, on the first frame after Initialize, or once
// game time has passed Initialize + the ready delay, or never. Callbacks outlive scenes with the engine:
// a listener that touches a component should hold it by Ref.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/AppendFile.h"
#include "platform/core/Engine.h"

namespace botyard {

enum class LevelType { Regular };

class Publisher : public EngineSystem {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";
  static constexpr std::uintmax_t kAnalyticsMaxBytes = 256 * 1024;

  static Publisher& Get() { return Engine::Get().Service<Publisher>(); }

  // How long the SDK takes to become ready: nullopt = never; 0 = the frame after Initialize. Process-wide,
  // read when Initialize runs; the command line (--sdk-ready) sets it before the engine is made. A negative
  // delay reads as 0, a non-finite one as never.
  static void SetReadyDelay(std::optional<double> seconds);

  // Called when the SDK becomes ready; at once when it already is.
  void SetReadyListener(Callback listener);
  void Initialize();
  bool IsReady() const { return ready_; }

  void LevelStarted(LevelType type, int64_t level, Callback completion = {}, const std::string& custom = "");
  void LevelFailed(LevelType type, int64_t level, Callback completion = {}, const std::string& custom = "");
  void LevelCompleted(LevelType type, int64_t level, Callback completion = {}, const std::string& custom = "");

  void Update() override;
  // While muted (a demo plays), level calls are neither recorded nor traced: the publisher hears only the
  // player's own play. Their completions still run.
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }

 private:
  void Level(const char* call, LevelType type, int64_t level, const Callback& completion, const std::string& custom);
  void Record(const std::string& call);
  void Record(const std::string& call, nlohmann::json fields);
  void Append(const std::string& line);
  AppendFile analytics_;
  bool reported_ = false;  // one error line for a record that cannot be written, not one per call
  Callback listener_;
  bool initialized_ = false;
  bool muted_ = false;
  bool ready_ = false;
  double readyAt_ = 0;  // game time; infinite: never
  uint64_t initFrame_ = 0;
};

}  // namespace botyard

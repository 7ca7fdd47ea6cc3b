#pragma once
// The publisher SDK: initialisation, a ready listener and level analytics. Ours is a local recorder: every
// call is appended as one JSON line to <data folder>/analytics.jsonl and written to the trace. It reports
// ready on the frame after Initialize, or `readyAfter` seconds after it, or never.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace botyard {

enum class LevelType { Regular };

class Publisher : public EngineSystem {
 public:
  using Callback = std::function<void()>;

  static Publisher& Get() { return Engine::Get().Service<Publisher>(); }

  // How long the SDK takes to become ready: nullopt = never; 0 = the frame after Initialize. Set by the
  // command line (--sdk-ready) for every engine made afterwards.
  static void SetReadyDelay(std::optional<double> seconds);

  void SetReadyListener(Callback listener);
  void Initialize();
  bool IsReady() const { return ready_; }

  void LevelStarted(LevelType type, int64_t level, Callback completion = {}, const std::string& custom = "");
  void LevelFailed(LevelType type, int64_t level, Callback completion = {}, const std::string& custom = "");
  void LevelCompleted(LevelType type, int64_t level, Callback completion = {}, const std::string& custom = "");

  void Update() override;

 private:
  void Record(const std::string& call, int64_t level, const std::string& custom);
  Callback listener_;
  bool initialized_ = false;
  bool ready_ = false;
  double readyAt_ = 0;
  uint64_t initFrame_ = 0;
};

}  // namespace botyard

#pragma once
// How a run ended, watched from outside the game after every frame: won (the level completed), lost (the
// towers' health ran out, or the factory filled up), or still going when the run's time was up; with the
// game time of the end, the towers' health left and the throws made.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace botyard {

class RunOutcome {
 public:
  enum class End { None, Win, Loss };

  // After every frame.
  void Observe(double time);
  bool Ended() const { return end_ != End::None; }
  double EndedAt() const { return endedAt_; }
  // The level being played, as its template is named in the game scene's LevelManager.
  const std::string& Level() const { return level_; }
  int Throws() const { return throws_; }

  // One JSON object: level, skill, seed, outcome ("win", "loss", "timeout"), cause of a loss ("tower",
  // "factory"; null otherwise), seconds to the end (the run's length on a timeout), tower health left as a
  // share of the start, throws.
  nlohmann::json Result(const std::string& skill, uint64_t seed, double runSeconds) const;
  // Written whole or not at all. False with `error` set.
  static bool Write(const std::string& file, const nlohmann::json& result, std::string& error);

 private:
  End end_ = End::None;
  std::string cause_;
  double endedAt_ = 0;
  float startHealth_ = 0, health_ = 0, healthAtEnd_ = 0;
  int throws_ = 0;
  bool hookOut_ = false;
  std::string level_;
};

}  // namespace botyard

/*
 * Watches the game's shared objects frame by frame and keeps what a run's result needs. Observe
 * updates health and throws, then latches the first win or loss it sees, after which outcome, end
 * time and end health stay fixed. Result turns that state into JSON, and Write puts it into a
 * file.
 */
#include "app/RunOutcome.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "grid/H_hook.h"
#include "grid/Levell.h"
#include "platform/core/AtomicFile.h"

namespace botyard {

namespace {
// A forced level comes first. The index is clamped into the list, so index 7 of 5 levels gives the
// fifth.
std::string LevelBeingPlayed(const LevelManager& lm) {
  if (!LevelManager::forcedLevel.empty()) return LevelManager::forcedLevel;
  if (lm.IsBonusLevel()) return lm.bonusLevels.size() == 1 ? lm.bonusLevels.front().Name() : "bonus";
  if (lm.levels.empty()) return "";
  const int i = std::clamp(lm.GetLevelIndex(), 0, int(lm.levels.size()) - 1);
  return lm.levels[size_t(i)].Name();
}
}  // namespace

void RunOutcome::Observe(double time) {
  const GameManager* gm = GameManager::Instance();
  const Levell* level = Levell::instance.Get();
  if (level && level_.empty())
    if (const LevelManager* lm = gm ? gm->levelManager.Get() : nullptr) level_ = LevelBeingPlayed(*lm);
  if (level) {
    // Health only goes down once the towers have added theirs: the highest seen is the start.
    startHealth_ = std::max(startHealth_, level->levelHealth);
    health_ = level->levelHealth;
  }
  if (const H_hook* hook = H_hook::instance.Get()) {
    // Counts the change from in to out, not frames: a hook out for 40 frames in a row adds one
    // throw.
    const bool out = hook->isthrow || hook->pulling;
    if (out && !hookOut_ && end_ == End::None) ++throws_;
    hookOut_ = out;
  }
  // health_ still changes after the end, which is why healthAtEnd_ holds a copy.
  if (end_ != End::None || !gm) return;
  if (gm->gameState == GameState::Completed) {
    end_ = End::Win;
  } else if (gm->gameState == GameState::GameOver) {
    end_ = End::Loss;
    cause_ = level && level->levelHealth <= 0.0f ? "tower" : "factory";
  } else {
    return;
  }
  endedAt_ = time;
  healthAtEnd_ = health_;
}

nlohmann::json RunOutcome::Result(const std::string& skill, uint64_t seed, double runSeconds) const {
  nlohmann::json j;
  j["level"] = level_;
  j["skill"] = skill;
  j["seed"] = seed;
  j["outcome"] = end_ == End::Win ? "win" : end_ == End::Loss ? "loss" : "timeout";
  j["cause"] = cause_.empty() ? nlohmann::json(nullptr) : nlohmann::json(cause_);
  j["seconds"] = std::round((Ended() ? endedAt_ : runSeconds) * 1000.0) / 1000.0;
  const float left = Ended() ? healthAtEnd_ : health_;
  // With 200 at the start and 75 left this is 0.375; health below zero counts as zero.
  j["towerHealth"] = startHealth_ > 0 ? std::round(std::max(0.0f, left) / startHealth_ * 1000.0) / 1000.0 : 0.0;
  j["throws"] = throws_;
  return j;
}

bool RunOutcome::Write(const std::string& file, const nlohmann::json& result, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(file);
  std::string why;
  if (!WriteFileAtomically(target.string(), result.dump() + "\n", &why)) {
    error = "cannot write " + file + ": " + why;
    return false;
  }
  return true;
}

}  // namespace botyard

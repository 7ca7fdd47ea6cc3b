#pragma once
// Levels past the hand-made ones, tuned by play before a player meets them. For each level number, the level
// generator's candidates 0, 1, 2 ... are played by the autoplayer at four skills over a fixed set of seeds
// (each run a headless child process of this binary) until one plays in the band the difficulty curve asks
// for that number; it is written as content to DIR/LevelN.json. Levels already in DIR are kept, so a bake that
// was stopped goes on where it stopped.
#include <string>

#include "app/RunOptions.h"

namespace botyard {

// How the skills fared on one candidate.
struct BakeRates {
  int runs = 0;  // per skill
  double random = 0, casual = 0, greedy = 0, expert = 0;  // win shares
  int timeouts = 0;
  double expertSeconds = 0;  // the expert's mean time to its win or loss
};

struct BakeVerdict {
  bool accepted = false;
  double distance = 0;  // how far out of its band (0 when accepted): the best of the rejected is kept
  std::string why;      // what held it back, for the log
};

class LevelBake {
 public:
  // The casual autoplayer's win share the curve asks for at level `number`: from 0.8 at 13 down to 0.5 by 40
  // and on, every fifth level (a breather) 0.2 higher; a candidate is in its band within ±0.15 of it.
  static double CasualTarget(int number);
  static constexpr double kBand = 0.15;
  // The rules a candidate must meet: casual in its band, greedy not below casual (by more than 0.15, the
  // noise of a few seeds), expert winning 19 runs in 20 or better, random at most one in ten, every run ending
  // by itself, the expert's runs lasting 30 to 120 seconds.
  static BakeVerdict Judge(int number, const BakeRates& rates);

  LevelBake(const RunOptions& options, std::string argv0);
  // The process exit code: 0, 1 when a run failed or a level was kept outside its band, 2 for bad input.
  int Run();
  // The shipped levels as the game plays them (the content's files, over the bake's seeds), every `bakeEvery`-th
  // from bakeFrom and bakeTo itself, judged by the same rules: 0 when all are in their bands, 1 when a level
  // plays outside its band or a run failed, 2 for bad input.
  int Check();

 private:
  // One level's runs at every skill and seed: the shipped level, or with a candidate the generator's.
  void AddRuns(class ChildRuns& pool, int number, int candidate, const std::string& scratch) const;
  RunOptions o_;
  std::string exe_;
};

}  // namespace botyard

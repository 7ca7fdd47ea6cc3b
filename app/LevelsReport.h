#pragma once
// How hard each level is: every level of the game scene's LevelManager (its levels and bonus levels, as the
// content lists them), played by the autoplayer at every skill with seeds 1..N, each run a headless child
// process of this same binary with its own data folder, as many at once as the processors this process may
// use (--jobs asks for fewer; more is capped). Writes DIR/report.md (the table), DIR/winrates.png (the chart)
// and DIR/runs.jsonl (every run's result), and with --result a summary object; every output is checked
// before the first run.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"

namespace botyard {

class LevelsReport {
 public:
  LevelsReport(const RunOptions& options, std::string argv0);
  // The process exit code: 0, 1 when a run failed or --check found a level out of line, 2 for bad input.
  int Run();

 private:
  struct Job {
    std::string level, skill;
    int seed = 0;
    std::string dir;
    nlohmann::json result;  // null until the run has reported
    std::string error;
  };

  // What the runs of one level at one skill came to.
  struct Cell {
    int runs = 0, wins = 0, tower = 0, factory = 0, timeouts = 0, failed = 0;
    double seconds = 0, health = 0, throws = 0;
  };
  using Cells = std::vector<std::vector<Cell>>;  // [level][skill]

  bool ReadLevels(std::string& error);
  bool RunAll(std::string& error);
  Cells Tally() const;
  // Win rate per level and skill, and the level's timeouts at any skill.
  std::string WinRateTable(const Cells& cells) const;
  std::string Markdown() const;
  bool WriteOutputs(std::string& error) const;
  // Lines naming every level that the best skill lost or `none` won, and every run that did not end in time.
  std::vector<std::string> CheckFindings() const;
  const Job* JobAt(size_t level, size_t skill, int seed) const;
  // Still going at the time limit: a level that did not end by itself.
  static bool TimedOut(const Job& job);

  RunOptions o_;
  std::string exe_;
  std::string content_;
  double seconds_ = 240;
  std::vector<std::string> levels_, skills_;
  std::vector<Job> jobs_;
  std::string scratch_;
  double wallSeconds_ = 0;
  int width_ = 1;  // runs at once
};

}  // namespace botyard

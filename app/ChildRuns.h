#pragma once
// Headless runs of this same binary in child processes, as many at once as asked, each in a folder of its
// own: DIR/data is the run's data folder (its stores only), DIR/result.json its --result, DIR/stderr.txt what it
// said. Runs may be added while others run (a judge that asks for more runs once it has seen some).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace botyard {

class ChildRuns {
 public:
  struct Run {
    std::vector<std::string> args;  // after the executable; --headless, --result, --data-dir are added
    std::string dir;                // the run's folder (made fresh)
    std::string settings;           // written to DIR/data/settings.json first, when not empty
    size_t tag = 0;                 // the caller's: which job this is
    nlohmann::json result;          // the run's result, null when it gave none
    std::string error;              // why it gave none: exit code or signal, and its first stderr line
  };

  ChildRuns(std::string executable, int width) : exe_(std::move(executable)), width_(width < 1 ? 1 : width) {}
  void Add(Run run) { queue_.push_back(std::move(run)); }
  // Runs until nothing is queued or running; `done` hears of each run as it ends and may Add more. False with
  // `error` when a run could not be started or waited for.
  bool RunAll(const std::function<void(Run&)>& done, std::string& error);

  // This process's own executable (through /proc), else argv[0] made absolute.
  static std::string SelfExecutable(const std::string& argv0);
  // The processors this process may run on (its affinity mask: a container's or taskset's share), not the
  // machine's count: more runs at once than that only queue up and slow each other.
  static int AllowedProcessors();

 private:
  bool Spawn(Run& run, int& pid, std::string& error) const;
  static void Collect(Run& run, int status);

  std::string exe_;
  int width_;
  std::deque<Run> queue_;
};

}  // namespace botyard

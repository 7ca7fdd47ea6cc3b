/*
 * Starts queued runs of one executable with posix_spawn, keeps at most a set width of them alive
 * and hands each to a callback as it ends. RunAll moves a Run from the queue into a map keyed by
 * process id, waits for a child, lets Collect turn its exit status and files into a result or an
 * error, then calls back. The callback may add to the queue, so the loop goes on until queue and
 * map are both empty or an error stops it.
 */
#include "app/ChildRuns.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

extern char** environ;

namespace botyard {

namespace fs = std::filesystem;

namespace {
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}
}  // namespace

std::string ChildRuns::SelfExecutable(const std::string& argv0) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::absolute(argv0).string() : self.string();
}

int ChildRuns::AllowedProcessors() {
#ifndef __EMSCRIPTEN__  // the browser has no affinity mask (nor child processes)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  // hardware_concurrency may return 0 when the count is unknown, so 1 is the least answer.
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

bool ChildRuns::Spawn(Run& run, int& pid, std::string& error) const {
  const fs::path dir(run.dir);
  const std::string data = (dir / "data").string();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(data, ec);
  if (ec) {
    error = "cannot make the run's folder " + data + ": " + ec.message();
    return false;
  }
  if (!run.settings.empty()) std::ofstream(fs::path(data) / "settings.json") << run.settings;
  std::vector<std::string> args = {exe_, "--headless", "--result", (dir / "result.json").string(), "--data-dir", data};
  args.insert(args.end(), run.args.begin(), run.args.end());
  // argv points into the strings of args, so args must not change from here until posix_spawn
  // returns; the null ends the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  const std::string err = (dir / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  // posix_spawn returns the error number itself instead of setting errno, hence strerror(rc).
  const int rc = posix_spawn(&child, exe_.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    error = "cannot start " + exe_ + ": " + std::strerror(rc);
    return false;
  }
  pid = child;
  return true;
}

void ChildRuns::Collect(Run& run, int status) {
  std::ifstream in(fs::path(run.dir) / "result.json");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && in) {
    try {
      in >> run.result;
      return;
    } catch (const nlohmann::json::exception&) {
    }
  }
  const std::string why = FirstLine(fs::path(run.dir) / "stderr.txt");
  // A parse that failed part way may have left something in result, so it is set back to null; the
  // error then reads "exit code 0".
  run.result = nullptr;
  run.error = (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) : std::string("killed")) +
              (why.empty() ? "" : " (" + why + ")");
}

bool ChildRuns::RunAll(const std::function<void(Run&)>& done, std::string& error) {
  std::map<pid_t, Run> running;
  while (!queue_.empty() || !running.empty()) {
    while (int(running.size()) < width_ && !queue_.empty()) {
      int pid = 0;
      // A run that cannot start stays at the front of the queue and is tried again once another
      // child ends; error stays set, so RunAll returns false in the end.
      if (!Spawn(queue_.front(), pid, error)) break;
      running.emplace(pid_t(pid), std::move(queue_.front()));
      queue_.pop_front();
    }
    if (running.empty()) return false;  // nothing could be started
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) {
      if (errno == EINTR) continue;
      error = std::string("waiting for a run: ") + std::strerror(errno);
      return false;
    }
    auto it = running.find(ended);
    // waitpid(-1) reaps any child of this process; one that RunAll did not start is ignored.
    if (it == running.end()) continue;
    Run run = std::move(it->second);
    running.erase(it);
    Collect(run, status);
    done(run);
  }
  return error.empty();
}

}  // namespace botyard

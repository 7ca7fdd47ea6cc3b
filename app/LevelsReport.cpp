/*
 * Measures how hard the game scene's levels are by playing each with every autoplay skill and a
 * range of seeds in child processes, then writes a Markdown report, a JSON line per run and a
 * chart. Run drives it in a fixed order: read the levels, check the outputs, fill jobs_, run the
 * jobs, write. RunAll stores each result in its job, and the tables, chart and checks then find it
 * through JobAt, which relies on the order jobs_ was filled in. A null result marks a failed run
 * throughout.
 */
#include "app/LevelsReport.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/LevelList.h"
#include "app/RunOutcome.h"
#include "app/WinRateChart.h"
#include "autoplay/AutoplaySkill.h"

extern char** environ;

namespace botyard {

namespace fs = std::filesystem;

namespace {
constexpr double kDefaultSeconds = 240;
constexpr const char* kScene = "game";

int Fail(const std::string& message) {
  std::fprintf(stderr, "botyard: %s\n", message.c_str());
  return 2;
}

// Gives an empty string for a missing or empty file, and Collect then leaves the brackets out.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The processors this process may run on (its affinity mask: a container's or taskset's share), not the
// machine's count: more runs at once than that only queue up and slow each other.
int AllowedProcessors() {
#ifndef __EMSCRIPTEN__  // the browser's libc has no affinity mask
  cpu_set_t set;
  CPU_ZERO(&set);
  // A mask that cannot be read, or comes back empty, falls through to the machine's count, itself
  // raised to 1 when unknown.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

// An output the report will write at the end, checked before the first run: the folder takes new files,
// and the name is free or a regular file (a folder, a device or a link there is not the report's to replace).
bool CheckOutput(const fs::path& file, const std::string& option, std::string& error) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link to a regular file is refused too. A missing
  // name gives a not-found status, which passes.
  const fs::file_status st = fs::symlink_status(file, ec);
  if (fs::exists(st) && !fs::is_regular_file(st)) {
    error = option + ": " + file.string() + " is not a regular file";
    return false;
  }
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const fs::path probe = folder / (".botyard-write-check-" + std::to_string(::getpid()));
  // Creating a real file tests what permission bits cannot show, such as a read-only file system.
  // O_EXCL makes the open fail if the name exists, so the unlink below removes only a file made
  // here.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = option + ": cannot write into " + folder.string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string Percent(double share) { return std::to_string(int(std::lround(share * 100))) + "%"; }

// For example, Fixed(240, 0) is "240" and Fixed(240, 3) is "240.000"; text beyond 31 characters is
// cut off.
std::string Fixed(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}
}  // namespace

LevelsReport::LevelsReport(const RunOptions& options, std::string argv0) : o_(options) {
  std::error_code ec;
  // The link in /proc names the running binary whatever the current folder is; only without it is
  // argv0 made absolute against that folder.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  exe_ = ec ? fs::absolute(argv0).string() : self.string();
  content_ = o_.contentDir;
  seconds_ = o_.seconds > 0 ? o_.seconds : kDefaultSeconds;
}

// Fills levels_, whose order sets the order of the jobs, the table rows and the chart's data. An
// empty list is an error, since no run could be made from it.
bool LevelsReport::ReadLevels(std::string& error) {
  if (!fs::is_directory(content_)) {
    error = "no content folder at " + content_;
    return false;
  }
  if (!LevelList::Read(content_, kScene, levels_) || levels_.empty()) {
    error = "levels report: no levels in the LevelManager of scene \"" + std::string(kScene) + "\" in " + content_;
    return false;
  }
  return true;
}

// Starts one job without waiting for it; RunAll reaps the pid. job.dir must hold no old files,
// which Run sees to by clearing the scratch folder: a stale result.json could be taken for this
// run's.
bool LevelsReport::Spawn(Job& job, int& pid, std::string& error) const {
  // The run's own data folder holds only its stores: the result and the run's stderr go beside it.
  const std::string data = (fs::path(job.dir) / "data").string();
  fs::create_directories(data);
  std::ofstream(fs::path(data) / "settings.json") << "{\"LevelUp\": 1}\n";
  std::vector<std::string> args = {exe_,        "--headless", "--scene",      kScene,
                                   "--level",   job.level,    "--autoplay",   job.skill,
                                   "--seed",    std::to_string(job.seed),     "--until-end",
                                   "--result",  (fs::path(job.dir) / "result.json").string(),
                                   "--data-dir", data,        "--seconds",    Fixed(seconds_, 3)};
  args.insert(args.end(), {"--content", content_});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  const std::string err = (fs::path(job.dir) / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int rc = posix_spawn(&child, exe_.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    error = "levels report: cannot start " + exe_ + ": " + std::strerror(rc);
    return false;
  }
  pid = child;
  return true;
}

// Turns an ended child into either job.result or job.error. A result needs a normal exit with code
// 0 and a result.json that parses; anything else ends in the error. That text names the job, as in
// "Level3 casual seed 2: exit code 1", because Run prints it with no other context.
void LevelsReport::Collect(Job& job, int status) const {
  const fs::path file = fs::path(job.dir) / "result.json";
  std::ifstream in(file);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && in) {
    try {
      in >> job.result;
      return;
    } catch (const nlohmann::json::exception&) {
    }
  }
  const std::string why = FirstLine(fs::path(job.dir) / "stderr.txt");
  // Parsing straight into job.result may have left a broken value; null is what the other methods
  // test for.
  job.result = nullptr;
  job.error = job.level + " " + job.skill + " seed " + std::to_string(job.seed) + ": " +
              (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) : std::string("killed")) +
              (why.empty() ? "" : " (" + why + ")");
}

// Keeps up to width_ children going and stores each outcome in its own job, so jobs_ keeps its
// order however the runs finish, as JobAt needs.
bool LevelsReport::RunAll(std::string& error) {
  const size_t width = size_t(width_);
  std::map<pid_t, size_t> running;
  size_t next = 0;
  while (next < jobs_.size() || !running.empty()) {
    while (running.size() < width && next < jobs_.size()) {
      int pid = 0;
      if (!Spawn(jobs_[next], pid, error)) break;
      // next moves on only after a successful start, so a job that could not start is tried again
      // when a child ends. error stays set, and RunAll still returns false.
      running[pid_t(pid)] = next++;
    }
    if (running.empty()) return false;  // nothing could be started
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      error = std::string("levels report: waiting for a run: ") + std::strerror(errno);
      return false;
    }
    auto it = running.find(done);
    if (it == running.end()) continue;
    Collect(jobs_[it->second], status);
    running.erase(it);
  }
  return error.empty();
}

// The null test comes first because value() throws on anything but an object. A failed run is
// therefore not a timeout.
bool LevelsReport::TimedOut(const Job& job) {
  return !job.result.is_null() && job.result.value("outcome", "") == "timeout";
}

// Finds a job by arithmetic from the order Run fills jobs_ in: level, then skill, then seed
// counted from 1. With 4 skills and 10 runs, level 2, skill 1, seed 3 is (2 * 4 + 1) * 10 + 2 =
// 92. An index past the end gives null.
const LevelsReport::Job* LevelsReport::JobAt(size_t level, size_t skill, int seed) const {
  const size_t i = (level * skills_.size() + skill) * size_t(o_.runs) + size_t(seed - 1);
  return i < jobs_.size() ? &jobs_[i] : nullptr;
}

// Bad input, or runs that cannot be started or waited for, return 2 before any report is written.
// Failed runs, failed writes and check findings give 1, with the remaining steps still done.
int LevelsReport::Run() {
  std::string error;
  if (!ReadLevels(error)) return Fail(error);
  for (const AutoplaySkill& s : AutoplaySkill::All()) skills_.push_back(s.name);
  std::error_code ec;
  fs::create_directories(o_.outDir, ec);
  if (ec || !fs::is_directory(o_.outDir)) return Fail("--out: cannot make the folder " + o_.outDir);
  for (const char* name : {"report.md", "runs.jsonl", "winrates.png"})
    if (!CheckOutput(fs::path(o_.outDir) / name, "--out", error)) return Fail(error);
  if (!o_.resultPath.empty() && !CheckOutput(fs::absolute(o_.resultPath), "--result", error)) return Fail(error);
  const int allowed = AllowedProcessors();
  // A jobs option of 0 or less takes all allowed processors; a larger one is capped, so 16 on 8
  // processors gives 8.
  width_ = o_.jobs > 0 ? std::min(o_.jobs, allowed) : allowed;
  if (o_.jobs > allowed)
    std::fprintf(stderr, "botyard: levels report: --jobs %d capped at %d, the processors this process may use\n",
                 o_.jobs, allowed);
  scratch_ = (fs::temp_directory_path() / ("botyard-levels-" + std::to_string(::getpid()))).string();
  fs::remove_all(scratch_, ec);
  // JobAt computes with this nesting; another order here would make it return the wrong jobs.
  for (const std::string& level : levels_)
    for (const std::string& skill : skills_)
      for (int seed = 1; seed <= o_.runs; ++seed)
        jobs_.push_back({level, skill, seed,
                         (fs::path(scratch_) / (level + "-" + skill + "-" + std::to_string(seed))).string(),
                         nullptr, ""});

  const auto started = std::chrono::steady_clock::now();
  const bool ran = RunAll(error);
  wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Results and error lines are held in jobs_ by now, so the run folders can go, also when RunAll
  // failed.
  fs::remove_all(scratch_, ec);
  if (!ran) return Fail(error);

  int code = 0;
  for (const Job& job : jobs_)
    if (!job.error.empty()) {
      std::fprintf(stderr, "botyard: levels report: run failed: %s\n", job.error.c_str());
      code = 1;
    }
  if (!WriteOutputs(error)) {
    std::fprintf(stderr, "botyard: levels report: %s\n", error.c_str());
    code = 1;
  }
  const size_t timeouts = size_t(std::count_if(jobs_.begin(), jobs_.end(), TimedOut));
  std::printf("levels report: %zu runs (%zu levels x %zu skills x %d seeds), %d at once, in %.1f s, %zu timeouts -> %s\n",
              jobs_.size(), levels_.size(), skills_.size(), o_.runs, width_, wallSeconds_, timeouts,
              (fs::path(o_.outDir) / "report.md").c_str());
  if (o_.check) std::printf("\n%s", WinRateTable(Tally()).c_str());
  const std::vector<std::string> findings = o_.check ? CheckFindings() : std::vector<std::string>();
  for (const std::string& f : findings) std::fprintf(stderr, "botyard: levels report check: %s\n", f.c_str());
  if (!findings.empty()) code = 1;
  // Written last so that exitCode covers the failed runs, outputs and findings above.
  if (!o_.resultPath.empty()) {
    size_t failed = 0;
    for (const Job& job : jobs_) failed += !job.error.empty();
    const nlohmann::json result = {{"report", (fs::path(o_.outDir) / "report.md").string()},
                                   {"runs", jobs_.size()}, {"atOnce", width_}, {"failedRuns", failed}, {"findings", findings},
                                   {"exitCode", code}};
    if (!RunOutcome::Write(o_.resultPath, result, error)) {
      std::fprintf(stderr, "botyard: --result: %s\n", error.c_str());
      code = 1;
    }
  }
  return code;
}

// Turns broken expectations into messages, each listing the seeds concerned: the best skill must
// win with every seed, the weakest with none, and no run of any skill may time out. A timeout of
// the best skill therefore shows up twice, as not won and as not ended.
std::vector<std::string> LevelsReport::CheckFindings() const {
  std::vector<std::string> out;
  const size_t best = skills_.size() - 1;  // the skills run from the weakest to the best
  const size_t none = 0;
  for (size_t l = 0; l < levels_.size(); ++l) {
    std::vector<std::string> lost, won;
    for (int seed = 1; seed <= o_.runs; ++seed) {
      const Job* b = JobAt(l, best, seed);
      // A missing result counts as not won for the best skill, while for the weakest it is passed
      // over below. The list in a message reads, for example, "2 (loss, tower), 5 (no result)".
      if (b && (b->result.is_null() || b->result.value("outcome", "") != "win"))
        lost.push_back(std::to_string(seed) + (b->result.is_null() ? " (no result)"
                                               : " (" + b->result.value("outcome", std::string()) +
                                                     (b->result["cause"].is_string() ? ", " + b->result["cause"].get<std::string>() : "") + ")"));
      const Job* n = JobAt(l, none, seed);
      if (n && !n->result.is_null() && n->result.value("outcome", "") == "win") won.push_back(std::to_string(seed));
    }
    auto list = [](const std::vector<std::string>& v) {
      std::string s;
      for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
      return s;
    };
    if (!lost.empty()) out.push_back(skills_[best] + " did not win " + levels_[l] + " with seed " + list(lost));
    if (!won.empty()) out.push_back(skills_[none] + " won " + levels_[l] + " with seed " + list(won));
    // Every level ends by itself: a run still going at the time limit is a level that may never end.
    for (size_t s = 0; s < skills_.size(); ++s) {
      std::vector<std::string> timedOut;
      for (int seed = 1; seed <= o_.runs; ++seed)
        if (const Job* j = JobAt(l, s, seed); j && TimedOut(*j)) timedOut.push_back(std::to_string(seed));
      if (!timedOut.empty())
        out.push_back(levels_[l] + " " + skills_[s] + " did not end within " + Fixed(seconds_, 0) + " s with seed " +
                      list(timedOut));
    }
  }
  return out;
}

// Sums the jobs into one cell per level and skill. Seconds, health and throws are totals here;
// Markdown divides them by the cell's runs.
LevelsReport::Cells LevelsReport::Tally() const {
  Cells cells(levels_.size(), std::vector<Cell>(skills_.size()));
  for (size_t l = 0; l < levels_.size(); ++l)
    for (size_t s = 0; s < skills_.size(); ++s)
      for (int seed = 1; seed <= o_.runs; ++seed) {
        const Job* job = JobAt(l, s, seed);
        Cell& c = cells[l][s];
        // Failed runs are counted apart and stay out of c.runs, so they do not pull the means
        // down.
        if (!job || job->result.is_null()) {
          ++c.failed;
          continue;
        }
        const nlohmann::json& r = job->result;
        ++c.runs;
        const std::string outcome = r.value("outcome", "");
        const std::string cause = r["cause"].is_string() ? r["cause"].get<std::string>() : "";
        c.wins += outcome == "win";
        c.timeouts += outcome == "timeout";
        // A loss with another cause raises neither count, so the two need not add up to the
        // losses.
        c.tower += outcome == "loss" && cause == "tower";
        c.factory += outcome == "loss" && cause == "factory";
        c.seconds += r.value("seconds", 0.0);
        c.health += r.value("towerHealth", 0.0);
        c.throws += r.value("throws", 0.0);
      }
  return cells;
}

std::string LevelsReport::WinRateTable(const Cells& cells) const {
  std::ostringstream md;
  md << "| Level |";
  for (auto& s : skills_) md << " " << s << " |";
  md << " Timeouts |\n|---|";
  // One column more than there are skills, for Timeouts: 4 skills make 5 right-aligned columns.
  for (size_t s = 0; s <= skills_.size(); ++s) md << "---:|";
  md << "\n";
  for (size_t l = 0; l < levels_.size(); ++l) {
    md << "| " << levels_[l] << " |";
    int timeouts = 0;
    for (size_t s = 0; s < skills_.size(); ++s) {
      const Cell& c = cells[l][s];
      // The share is of the runs that gave a result; a cell with none shows a dash.
      md << " " << (c.runs ? Percent(double(c.wins) / c.runs) : "-") << " |";
      timeouts += c.timeouts;
    }
    md << " " << timeouts << " |\n";
  }
  return md.str();
}

std::string LevelsReport::Markdown() const {
  const Cells cells = Tally();
  std::ostringstream md;
  md << "# Level difficulty\n\n"
     << "How the autoplayer fares on each level of the game scene's LevelManager: " << o_.runs
     << " runs per level and skill (seeds 1.." << o_.runs << "), each stopped after at most " << Fixed(seconds_, 0)
     << " game seconds. Made with `botyard --levels-report --runs " << o_.runs << " --out DIR` (`make levels-report`);"
     << " the skills are described in autoplay/README.md.\n\n"
     << "## Win rate\n\n"
     << "Timeouts: runs of the level, at any skill, still going at the time limit (every level ends by itself: "
     << "this reads 0).\n\n"
     << WinRateTable(cells);
  md << "\n## Details\n\n"
     << "Duration: game seconds from the start of play to the win or the loss (the time limit for a timeout). "
     << "Tower health: what the towers had left at the end, summed, as a share of their health at the start. "
     << "Losses: to the tower (its health ran out) or to the factory (its grid filled up).\n\n"
     << "| Level | Skill | Win rate | Mean duration (s) | Mean tower health left | Mean throws | Lost to the tower | "
        "Lost to the factory | Timeouts |\n"
     << "|---|---|---:|---:|---:|---:|---:|---:|---:|\n";
  for (size_t l = 0; l < levels_.size(); ++l)
    for (size_t s = 0; s < skills_.size(); ++s) {
      const Cell& c = cells[l][s];
      // At least 1, so a cell with only failed runs shows means of 0.0 and does not divide by
      // zero.
      const double n = std::max(1, c.runs);
      md << "| " << levels_[l] << " | " << skills_[s] << " | " << (c.runs ? Percent(c.wins / n) : "-") << " | "
         << Fixed(c.seconds / n, 1) << " | " << Percent(c.health / n) << " | " << Fixed(c.throws / n, 1) << " | "
         << c.tower << " | " << c.factory << " | " << c.timeouts << (c.failed ? " (" + std::to_string(c.failed) + " failed)" : "")
         << " |\n";
    }
  md << "\n![Win rate per level and skill](winrates.png)\n";
  return md.str();
}

bool LevelsReport::WriteOutputs(std::string& error) const {
  const fs::path dir(o_.outDir);
  {
    std::ofstream md(dir / "report.md", std::ios::trunc);
    md << Markdown();
    std::ofstream runs(dir / "runs.jsonl", std::ios::trunc);
    // dump() without an indent stays on one line, so each line of the file is one run; failed runs
    // are left out.
    for (const Job& job : jobs_)
      if (!job.result.is_null()) runs << job.result.dump() << "\n";
    if (!md || !runs) {
      error = "cannot write into " + dir.string();
      return false;
    }
  }
  std::vector<std::vector<double>> rates(levels_.size(), std::vector<double>(skills_.size(), 0.0));
  for (size_t l = 0; l < levels_.size(); ++l)
    for (size_t s = 0; s < skills_.size(); ++s) {
      int wins = 0;
      for (int seed = 1; seed <= o_.runs; ++seed)
        if (const Job* j = JobAt(l, s, seed); j && !j->result.is_null() && j->result.value("outcome", "") == "win") ++wins;
      // Divided by the runs asked for, so a failed run counts as not won: 4 wins of 10 with 2
      // failed is 0.4.
      rates[l][s] = double(wins) / o_.runs;
    }
  const std::string title = "Win rate per level and skill (" + std::to_string(o_.runs) + " runs each)";
  if (!WinRateChart::Write((dir / "winrates.png").string(), content_, title, levels_, skills_, rates, error)) {
    error = "winrates.png: " + error;
    return false;
  }
  return true;
}

}  // namespace botyard

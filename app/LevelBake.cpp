/*
 * Tunes generated levels by playing them: each level, skill and seed becomes a ChildRuns run, and
 * the win shares are judged against a target curve. Run starts with candidate 0 of each level not
 * yet in the output folder; when a candidate's last run ends, the callback judges it and either
 * writes a level file or queues the next candidate into the same pool. Check plays the chosen
 * levels once, without a candidate, and only reports. Both carry level and skill in the run's tag,
 * gather results in a map of Pending and pass them through Rates and Judge.
 */
#include "app/LevelBake.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "app/ChildRuns.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Content.h"
#include "platform/core/AtomicFile.h"

namespace botyard {

namespace fs = std::filesystem;

namespace {
// The index in this array is the skill number used in run tags, in Pending::results and in Rates,
// which takes the last one for the expert.
constexpr const char* kSkills[] = {"random", "casual", "greedy", "expert"};
constexpr int kSkillCount = 4;
constexpr double kRunSeconds = 240;

int Fail(const std::string& message) {
  std::fprintf(stderr, "botyard: %s\n", message.c_str());
  return 2;
}

// Rounded for the text only: a share of 0.946 prints as "95%" while Judge still finds it below
// 0.95.
std::string Percent(double share) { return std::to_string(int(std::lround(share * 100))) + "%"; }

// One level in the bake: the candidate being played and what its runs gave.
struct Pending {
  int number = 0;
  int candidate = 0;
  int reported = 0;  // runs of this candidate that have ended
  std::vector<nlohmann::json> results[kSkillCount];
  // The best candidate so far that was not accepted, kept if none is.
  int bestCandidate = -1;
  BakeRates bestRates;
  BakeVerdict bestVerdict;
};

// The shares divide by the runs asked for, not by the results that came back, so a failed run
// counts as no win: 7 wins with 10 runs asked is 0.7 whatever the other three gave.
BakeRates Rates(const Pending& level, int runs) {
  BakeRates rates;
  rates.runs = runs;
  double* shares[kSkillCount] = {&rates.random, &rates.casual, &rates.greedy, &rates.expert};
  int expertRuns = 0;
  for (int s = 0; s < kSkillCount; ++s) {
    int wins = 0;
    for (const nlohmann::json& r : level.results[s]) {
      const std::string outcome = r.is_object() ? r.value("outcome", "") : "";
      wins += outcome == "win";
      // A result that is not an object, or has no outcome, counts as a timeout, so one failed run
      // is enough to keep a candidate from being accepted.
      rates.timeouts += outcome == "timeout" || outcome.empty();
      if (s == kSkillCount - 1 && r.is_object()) {
        rates.expertSeconds += r.value("seconds", 0.0);
        ++expertRuns;
      }
    }
    *shares[s] = runs ? double(wins) / runs : 0.0;
  }
  // The mean is over the expert runs that gave an object; with none it stays 0, which Judge takes
  // as too short.
  if (expertRuns) rates.expertSeconds /= expertRuns;
  return rates;
}

std::string Describe(const BakeRates& r) {
  return "casual " + Percent(r.casual) + ", greedy " + Percent(r.greedy) + ", expert " + Percent(r.expert) +
         ", random " + Percent(r.random) + " over " + std::to_string(r.runs) + " seeds, the expert's runs " +
         std::to_string(int(std::lround(r.expertSeconds))) + " s";
}
}  // namespace

double LevelBake::CasualTarget(int number) {
  // t goes from 0 at the first generated level to 1 at level 40 and stays there; t * t * (3 - 2 *
  // t) flattens the curve at both ends. Halfway, t = 0.5 gives 0.5, so the target is 0.65.
  const double t = std::clamp(double(number - LevelGenerator::kFirstGenerated) / (40 - LevelGenerator::kFirstGenerated), 0.0, 1.0);
  const double target = 0.8 - 0.3 * t * t * (3 - 2 * t);
  // The cap matters at the start of the curve, where 0.8 + 0.2 would ask for every run to be won.
  return LevelGenerator::IsBreather(number) ? std::min(0.95, target + 0.2) : target;
}

BakeVerdict LevelBake::Judge(int number, const BakeRates& r) {
  BakeVerdict v;
  const double target = CasualTarget(number);
  // With a target of 0.65 the band is 0.5 to 0.8, and a casual share of 0.9 adds 0.1 to the
  // distance. Near the top the band is cut at 1, so a target of 0.95 gives 0.8 to 1.
  const double low = std::max(0.0, target - kBand), high = std::min(1.0, target + kBand);
  // Only a positive excess counts, so a rule that is met cannot make up for one that is broken,
  // and distance stays exactly 0 when all hold.
  auto outside = [&v](double by, const std::string& what) {
    if (by <= 0) return;
    v.distance += by;
    v.why += (v.why.empty() ? "" : "; ") + what;
  };
  // A rule broken outright counts as far from the band as a whole band's width.
  constexpr double kBroken = 2 * kBand;
  outside(std::max(low - r.casual, r.casual - high), "casual " + Percent(r.casual) + " outside " + Percent(low) + "–" + Percent(high));
  outside(r.casual - 0.15 - r.greedy, "greedy " + Percent(r.greedy) + " below casual");
  // An expert share of 0.9 adds 0.3 + 0.05 = 0.35. With fewer than 20 runs a single expert loss is
  // enough to break this rule.
  outside(r.expert < 0.95 ? kBroken + (0.95 - r.expert) : 0, "expert " + Percent(r.expert));
  outside(r.random > 0.1 ? kBroken + (r.random - 0.1) : 0, "random " + Percent(r.random));
  outside(r.timeouts > 0 ? kBroken * r.timeouts : 0, std::to_string(r.timeouts) + " runs did not end");
  // Seconds out of range are divided by 60 to weigh about as much as shares do: a mean of 150 s
  // adds 0.5.
  outside(r.expertSeconds < 30 ? (30 - r.expertSeconds) / 60 : r.expertSeconds > 120 ? (r.expertSeconds - 120) / 60 : 0,
          "the expert's runs last " + std::to_string(int(std::lround(r.expertSeconds))) + " s");
  v.accepted = v.distance == 0;
  return v;
}

void LevelBake::AddRuns(ChildRuns& pool, int number, int candidate, const std::string& scratch) const {
  for (int s = 0; s < kSkillCount; ++s)
    for (int seed = 1; seed <= o_.runs; ++seed) {
      ChildRuns::Run run;
      run.args = {"--scene", "game", "--level", std::to_string(number)};
      if (candidate >= 0) run.args.insert(run.args.end(), {"--candidate", std::to_string(candidate)});
      run.args.insert(run.args.end(), {"--autoplay", kSkills[s], "--seed", std::to_string(seed), "--until-end",
                                       "--seconds", std::to_string(int(kRunSeconds)), "--content", o_.contentDir});
      run.dir = (fs::path(scratch) / (std::to_string(number) + "-" + std::to_string(candidate) + "-" + kSkills[s] +
                                      "-" + std::to_string(seed)))
                    .string();
      run.settings = "{\"LevelUp\": 1}\n";
      // Level and skill packed into one number: level 20 with skill 2 is 82, and 82 / 4 and 82 % 4
      // give them back. The candidate is not needed, as a level has only one candidate in play at
      // a time.
      run.tag = size_t(number) * kSkillCount + size_t(s);
      pool.Add(std::move(run));
    }
}

int LevelBake::Check() {
  if (o_.bakeFrom < LevelGenerator::kFirstGenerated || o_.bakeTo < o_.bakeFrom)
    return Fail("--levels-bake --check: --from must be " + std::to_string(LevelGenerator::kFirstGenerated) +
                " or more and --to no less than --from");
  const int allowed = ChildRuns::AllowedProcessors();
  const int width = o_.jobs > 0 ? std::min(o_.jobs, allowed) : allowed;
  const fs::path scratch = fs::temp_directory_path() / ("botyard-bake-check-" + std::to_string(::getpid()));
  std::map<int, Pending> levels;
  for (int n = o_.bakeFrom; n <= o_.bakeTo; n += o_.bakeEvery) levels[n].number = n;
  // The step may pass over the last level, so it is added by itself: 20 to 30 by 4 gives 20, 24,
  // 28 and 30.
  levels[o_.bakeTo].number = o_.bakeTo;
  std::printf("levels bake check: %zu levels from %d to %d as the content ships them, %d runs each per skill, %d at once\n",
              levels.size(), o_.bakeFrom, o_.bakeTo, o_.runs, width);
  std::fflush(stdout);
  ChildRuns pool(exe_, width);
  for (auto& [n, level] : levels) AddRuns(pool, n, -1, scratch.string());
  size_t failedRuns = 0, outside = 0;
  std::string error;
  const bool ran = pool.RunAll([&](ChildRuns::Run& run) {
    const int number = int(run.tag / kSkillCount);
    const int skill = int(run.tag % kSkillCount);
    if (!run.error.empty()) {
      ++failedRuns;
      std::fprintf(stderr, "botyard: levels bake check: Level%d %s: %s\n", number, kSkills[skill], run.error.c_str());
    }
    levels[number].results[skill].push_back(run.result);
    fs::remove_all(run.dir);
  }, error);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (!ran) return Fail("levels bake check: " + error);
  // A level the content does not ship is made by the generator as the game starts it, untuned.
  const Content content(o_.contentDir);
  for (auto& [n, level] : levels) {
    const BakeRates rates = Rates(level, o_.runs);
    BakeVerdict verdict = Judge(n, rates);
    // A level without a content file is rejected even when its runs fall in the band.
    if (!content.TemplateFiles().count(LevelGenerator::TemplateName(n))) {
      verdict.accepted = false;
      verdict.why = "not baked into the content" + (verdict.why.empty() ? "" : "; " + verdict.why);
    }
    outside += !verdict.accepted;
    std::printf("levels bake check: %s %s: %s%s\n", LevelGenerator::TemplateName(n).c_str(),
                verdict.accepted ? "in its band" : "OUTSIDE ITS BAND", Describe(rates).c_str(),
                verdict.accepted ? "" : (" (" + verdict.why + ")").c_str());
  }
  std::printf("levels bake check: %zu of %zu levels outside their band, %zu runs failed\n", outside, levels.size(),
              failedRuns);
  return failedRuns || outside ? 1 : 0;
}

LevelBake::LevelBake(const RunOptions& options, std::string argv0)
    : o_(options), exe_(ChildRuns::SelfExecutable(argv0)) {}

int LevelBake::Run() {
  if (o_.bakeFrom < LevelGenerator::kFirstGenerated || o_.bakeTo < o_.bakeFrom)
    return Fail("--levels-bake: --from must be " + std::to_string(LevelGenerator::kFirstGenerated) +
                " or more and --to no less than --from");
  std::error_code ec;
  fs::create_directories(o_.outDir, ec);
  if (ec || !fs::is_directory(o_.outDir)) return Fail("--out: cannot make the folder " + o_.outDir);
  const int allowed = ChildRuns::AllowedProcessors();
  const int width = o_.jobs > 0 ? std::min(o_.jobs, allowed) : allowed;
  const int runs = o_.runs;
  const fs::path scratch = fs::temp_directory_path() / ("botyard-bake-" + std::to_string(::getpid()));

  std::map<int, Pending> pending;
  int kept = 0;
  for (int n = o_.bakeFrom; n <= o_.bakeTo; ++n) {
    // A level with a file in the output folder is not played again, so the file has to be removed
    // to have it baked anew.
    if (fs::exists(fs::path(o_.outDir) / (LevelGenerator::TemplateName(n) + ".json"))) {
      ++kept;
      continue;
    }
    pending[n].number = n;
  }
  const size_t total = pending.size();
  std::printf("levels bake: levels %d to %d, %d there already, %zu to bake, %d runs at once\n", o_.bakeFrom, o_.bakeTo,
              kept, total, width);
  std::fflush(stdout);

  ChildRuns pool(exe_, width);
  auto addRuns = [&](const Pending& level) { AddRuns(pool, level.number, level.candidate, scratch.string()); };
  for (auto& [n, level] : pending) addRuns(level);

  const auto started = std::chrono::steady_clock::now();
  size_t baked = 0, outside = 0, failedRuns = 0, runsDone = 0;
  std::string writeError;
  auto finish = [&](Pending& level, int candidate, const BakeRates& rates, const BakeVerdict& verdict) {
    nlohmann::json content = LevelGenerator::Build(level.number, candidate);
    // level.candidate is the last one tried and may be later than the one kept: keeping candidate
    // 1 after trying 0 to 4 reads "candidate 2 of 5 tried".
    content["comment"] = content["comment"].get<std::string>() + " Tuned: " + Describe(rates) +
                         (verdict.accepted ? "" : " (kept outside its band: " + verdict.why + ")") + "; candidate " +
                         std::to_string(candidate + 1) + " of " + std::to_string(level.candidate + 1) + " tried.";
    std::string error;
    const fs::path file = fs::path(o_.outDir) / (LevelGenerator::TemplateName(level.number) + ".json");
    // A write that fails does not stop the bake; Run returns 1 at the end.
    if (!WriteFileAtomically(file.string(), content.dump(1) + "\n", &error)) writeError = error;
    ++baked;
    outside += !verdict.accepted;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("levels bake: %zu/%zu %s candidate %d%s: %s (%zu runs, %.0f s)\n", baked, total,
                LevelGenerator::TemplateName(level.number).c_str(), candidate,
                verdict.accepted ? "" : " OUTSIDE ITS BAND", Describe(rates).c_str(), runsDone, seconds);
    std::fflush(stdout);
  };
  std::string error;
  const bool ran = pool.RunAll([&](ChildRuns::Run& run) {
    ++runsDone;
    const int number = int(run.tag / kSkillCount);
    const int skill = int(run.tag % kSkillCount);
    Pending& level = pending[number];
    if (!run.error.empty()) {
      ++failedRuns;
      std::fprintf(stderr, "botyard: levels bake: Level%d candidate %d %s: %s\n", number, level.candidate,
                   kSkills[skill], run.error.c_str());
    }
    level.results[skill].push_back(run.result);
    fs::remove_all(run.dir);
    // Failed runs count here as well, otherwise a level with one would never reach its total and
    // be judged.
    if (++level.reported < kSkillCount * runs) return;
    const BakeRates rates = Rates(level, runs);
    const BakeVerdict verdict = Judge(number, rates);
    if (verdict.accepted) {
      finish(level, level.candidate, rates, verdict);
      return;
    }
    // Strictly less, so of two equally distant candidates the earlier is kept.
    if (level.bestCandidate < 0 || verdict.distance < level.bestVerdict.distance) {
      level.bestCandidate = level.candidate;
      level.bestRates = rates;
      level.bestVerdict = verdict;
    }
    if (level.candidate + 1 >= o_.bakeCandidates) {
      finish(level, level.bestCandidate, level.bestRates, level.bestVerdict);
      return;
    }
    // The old results must be gone before the new runs report, or Rates would mix two candidates.
    // RunAll picks up the added runs because this callback is called inside its loop.
    ++level.candidate;
    level.reported = 0;
    for (auto& r : level.results) r.clear();
    addRuns(level);
  }, error);
  fs::remove_all(scratch, ec);
  if (!ran) return Fail("levels bake: " + error);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("levels bake: %zu levels baked (%zu outside their band), %zu runs, %zu failed, in %.0f s -> %s\n", baked,
              outside, runsDone, failedRuns, seconds, o_.outDir.c_str());
  if (!writeError.empty()) {
    std::fprintf(stderr, "botyard: levels bake: %s\n", writeError.c_str());
    return 1;
  }
  return failedRuns || outside ? 1 : 0;
}

}  // namespace botyard

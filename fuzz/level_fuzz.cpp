// Level fuzzing: the bytes of one input become a level template (levels/FuzzLevel.json) of a scratch copy of
// the shipped content, and the game scene plays it: the level manager clones it as the level the command line
// names (or, when the level check turns it down, the next level of the list), and a few seconds of play run
// with the hook thrown now and then. Whatever the bytes, the game may only report content errors or a level
// that cannot be played: no crash, no sanitizer report, no exception escaping.
//
// The seeds are the shipped levels and a sample of generated ones (fuzz/make_corpus.py --levels). Built with
// clang and -fsanitize=fuzzer this is a libFuzzer target; otherwise a plain program that runs the files named
// on its command line (fuzz/FuzzReplay.h).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "flow/LevelManager.h"
#include "fuzz/FuzzReplay.h"
#include "grid/Levell.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace {

namespace fs = std::filesystem;
using namespace botyard;

constexpr const char* kLevelName = "FuzzLevel";
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFrames = 120;  // four seconds of play

struct Scratch {
  fs::path folder;
  bool verbose = false;
  size_t contentErrors = 0;
  size_t otherErrors = 0;
  size_t cannotPlay = 0;
};

Scratch& State() {
  static Scratch s;
  return s;
}

void RemoveScratch() {
  std::error_code ec;
  if (!State().folder.empty()) fs::remove_all(State().folder, ec);
}

// A whole copy of the shipped content per process, so that parallel fuzzing jobs never share one.
void MakeScratch() {
  Scratch& s = State();
  s.verbose = std::getenv("BOTYARD_FUZZ_VERBOSE") != nullptr;
  s.folder = fs::temp_directory_path() / ("botyard-level-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(s.folder, ec);
  fs::copy(BOTYARD_CONTENT_DIR, s.folder, fs::copy_options::recursive, ec);
  if (ec) {
    std::fprintf(stderr, "level_fuzz: cannot copy the content to %s: %s\n", s.folder.c_str(), ec.message().c_str());
    std::exit(2);
  }
  std::atexit(RemoveScratch);
  Log::SetStderr(false);
  LevelManager::forcedLevel = kLevelName;
  LevelManager::levelCheck = &Levell::CheckPlayable;
}

void RunOne(const uint8_t* data, size_t size) {
  Scratch& s = State();
  {
    std::ofstream out(s.folder / "levels" / (std::string(kLevelName) + ".json"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  Subscription sink = Log::AddSink([&s](LogLevel level, const std::string& text) {
    // The scratch engine has no data folder on purpose (nothing stored between inputs): not a finding.
    if (level != LogLevel::Error || text.rfind("no persistent data folder", 0) == 0) return;
    if (text.rfind("content: ", 0) == 0) ++s.contentErrors;
    else ++s.otherErrors;
    if (s.verbose) std::fprintf(stderr, "  %s\n", text.c_str());
  });
  Subscription cannot = Application::OnCannotPlay.Subscribe([&s](const std::string&) { ++s.cannotPlay; });

  Engine engine(EngineOptions{.contentFolder = s.folder.string(),
                              .templateMaker = [](const std::string& name) {
                                return LevelGenerator::ForTemplateName(name);
                              }});
  // A returning player: straight into play, no home panel.
  Settings::SetInt("LevelUp", 1);
  if (!engine.LoadSceneNow("game")) return;
  // The hook thrown to the left and to the right in turn, so that robots get caught and parked.
  for (int frame = 0; frame < kFrames; ++frame) {
    const int phase = frame % 40;
    const float side = (frame / 40) % 2 ? 300.0f : -300.0f;
    if (phase == 10) Input::QueuePointerDown({540.0f, 900.0f});
    if (phase == 12) Input::QueuePointerMove({540.0f + side, 900.0f});
    if (phase == 20) Input::QueuePointerUp();
    engine.Tick(kFrame);
  }
  // A long frame: several physics steps at once.
  engine.Tick(0.25f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeScratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    RunOne(data, size);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level_fuzz: exception escaped: %s\n", e.what());
    std::abort();
  }
  return 0;
}

#ifndef BOTYARD_LIBFUZZER
int main(int argc, char** argv) {
  return botyard::fuzz::ReplayMain(argc, argv, "level_fuzz", [] {
    const Scratch& s = State();
    return std::to_string(s.contentErrors) + " content errors, " + std::to_string(s.otherErrors) +
           " other errors reported, " + std::to_string(s.cannotPlay) + " times nothing to play";
  });
}
#endif

// Content fuzzing: the bytes of one input become both a scene file and an object template of a scratch
// content folder (beside copies of the shipped templates, levels and sprites). The scene is loaded, the
// template cloned twice, a few frames run, the scene reloaded and the engine torn down. Whatever the bytes,
// the loader may only report content errors: no crash, no sanitizer report, no exception escaping.
//
// Built with clang and -fsanitize=fuzzer this is a libFuzzer target; otherwise it is a plain program that
// runs every file (or every file in every folder) named on its command line. See fuzz/README.md.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "fuzz/FuzzReplay.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

namespace {

namespace fs = std::filesystem;
using namespace botyard;

struct Scratch {
  fs::path folder;
  bool verbose = false;
  size_t contentErrors = 0;
  size_t otherErrors = 0;
};

Scratch& State() {
  static Scratch s;
  return s;
}

void RemoveScratch() {
  std::error_code ec;
  if (!State().folder.empty()) fs::remove_all(State().folder, ec);
}

// A folder of our own per process, so that parallel fuzzing jobs never share one.
void MakeScratch() {
  Scratch& s = State();
  s.verbose = std::getenv("BOTYARD_FUZZ_VERBOSE") != nullptr;
  s.folder = fs::temp_directory_path() / ("botyard-content-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(s.folder, ec);
  fs::create_directories(s.folder / "scenes");
  const fs::path shipped = BOTYARD_CONTENT_DIR;
  // Real templates to nest, so that mutated instances reach deep into shipped hierarchies.
  for (const char* dir : {"templates", "levels", "sprites"})
    fs::copy(shipped / dir, s.folder / dir, fs::copy_options::recursive, ec);
  fs::create_directories(s.folder / "templates");
  std::ofstream(s.folder / "build.json") << R"({"scenes": ["fuzz"]})";
  std::atexit(RemoveScratch);
  Log::SetStderr(false);
}

void WriteFile(const fs::path& p, const uint8_t* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void RunOne(const uint8_t* data, size_t size) {
  Scratch& s = State();
  // The same bytes as a scene and as a template named "Fuzz", which the scene (or the template itself)
  // may instance: self-nesting must end in a content error, not a stack overflow.
  WriteFile(s.folder / "scenes" / "fuzz.json", data, size);
  WriteFile(s.folder / "templates" / "Fuzz.json", data, size);

  Subscription sink = Log::AddSink([&s](LogLevel level, const std::string& text) {
    if (level != LogLevel::Error) return;
    if (text.rfind("content: ", 0) == 0) ++s.contentErrors;
    else ++s.otherErrors;
    if (s.verbose) std::fprintf(stderr, "  %s\n", text.c_str());
  });

  Engine engine(EngineOptions{.contentFolder = s.folder.string()});
  const float dt = 1.0f / 60.0f;
  const bool loaded = engine.LoadSceneNow("fuzz");
  for (int i = 0; i < 3; ++i) engine.Tick(dt);

  Template t = engine.GetContent().FindTemplate("Fuzz");
  if (t) {
    // Held as a Ref: the copy may destroy itself (a burst that ends, a timed destroy) in any frame.
    Ref<SceneObject> a(Engine::Clone(t, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0)));
    // A second copy under the first (or at its own pose when the first failed): parented activation.
    Engine::Clone(t, a.Get());
    if (SceneObject* o = a.Get()) o->SetActive(false);
    engine.Tick(dt);
    if (SceneObject* o = a.Get()) o->SetActive(true);
    // A long frame: several physics steps at once.
    engine.Tick(0.1f);
    if (SceneObject* o = a.Get()) Engine::Destroy(o);
    engine.Tick(dt);
  }
  // A reload tears everything down at the end of a frame and builds it again.
  if (loaded) {
    engine.ReloadActiveScene();
    engine.Tick(dt);
    engine.Tick(dt);
  }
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
    // Content must never throw out of the engine: make it a crash the fuzzer keeps.
    std::fprintf(stderr, "content_fuzz: exception escaped: %s\n", e.what());
    std::abort();
  }
  return 0;
}

#ifndef BOTYARD_LIBFUZZER
int main(int argc, char** argv) {
  return botyard::fuzz::ReplayMain(argc, argv, "content_fuzz", [] {
    const Scratch& s = State();
    return std::to_string(s.contentErrors) + " content errors, " + std::to_string(s.otherErrors) +
           " other errors reported";
  });
}
#endif

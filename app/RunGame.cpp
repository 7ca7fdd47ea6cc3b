#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/RunOptions.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Watch.h"
#include "platform/services/Publisher.h"

namespace botyard {

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "botyard: %s\n", message.c_str());
  return 2;
}

// Fixed frame time, no wall clock: the same options, seed and input give the same trace, byte for byte.
void RunHeadless(Engine& engine, const RunOptions& o, Watch& watch) {
  double seconds = o.seconds > 0 ? o.seconds : (o.frames > 0 ? 0 : 10.0);
  int64_t frame = 0;
  while (true) {
    if (o.frames > 0 && frame >= o.frames) break;
    if (seconds > 0 && Time::time >= seconds - 1e-9) break;
    engine.Tick(float(o.dt));
    ++frame;
    watch.Check(engine);
  }
}

}  // namespace

int RunGame(const RunOptions& o) {
  std::string error;
  std::string content = o.contentDir.empty() ? std::string(BOTYARD_CONTENT_DIR) : o.contentDir;
  if (!std::filesystem::is_directory(content)) return Fail("no content folder at " + content);
  if (!DataFolder::Set(o.dataDir.empty() ? DataFolder::DefaultPath() : o.dataDir, &error)) return Fail(error);

  InputScript script;
  if (!o.inputScript.empty() && !script.Load(o.inputScript, &error)) return Fail(error);
  if (!o.tracePath.empty() && !Trace::Open(o.tracePath, &error)) return Fail(error);

  if (o.sdkReady == "never") Publisher::SetReadyDelay(std::nullopt);
  else if (!o.sdkReady.empty()) Publisher::SetReadyDelay(std::strtod(o.sdkReady.c_str(), nullptr));

  Subscription traceLog = Log::AddSink([](LogLevel level, const std::string& text) {
    Trace::Write("log", {{"level", level == LogLevel::Info ? "info" : "error"}, {"text", text}});
  });

  EngineOptions eo;
  eo.contentFolder = content;
  eo.dataFolder = DataFolder::Path();
  eo.seed = o.seed;
  auto engine = std::make_unique<Engine>(eo);
  Screen::width = o.width;
  Screen::height = o.height;

  Watch watch;
  for (auto& w : o.watches)
    if (!watch.Add(w, &error)) {
      engine.reset();
      Trace::Close();
      return Fail(error);
    }
  if (!o.inputScript.empty()) script.Install();

  std::string scene = o.scene;
  if (scene.empty()) {
    if (engine->GetContent().BuildOrder().empty()) return Fail("content has no scenes in build.json");
    scene = engine->GetContent().BuildOrder().front();
  }
  if (!std::filesystem::is_regular_file(std::filesystem::path(content) / "scenes" / (scene + ".json")))
    return Fail("no scene \"" + scene + "\" in " + content);
  if (!engine->LoadSceneNow(scene)) return Fail("scene \"" + scene + "\" cannot be read (see the error above)");
  watch.Check(*engine);

  int code = 0;
  if (o.headless) {
    if (!o.screenshots.empty()) {
      // Offscreen frames come with the desktop front end (EGL): this runner has no renderer linked in.
      code = Fail("--screenshot needs the rendering front end, which this runner does not have yet");
    } else {
      RunHeadless(*engine, o, watch);
    }
  } else {
    // The window front end (SDL2 + OpenGL, platform/sdl) plugs in here: it runs the same engine frame by
    // frame and calls watch.Check after each, exactly like RunHeadless.
    code = Fail("the game window is not built into this runner yet; run with --headless");
  }
  engine.reset();
  Input::Reset();
  Trace::Close();
  return code;
}

}  // namespace botyard

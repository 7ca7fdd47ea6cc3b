#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/RunOptions.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Watch.h"

namespace botyard {

namespace {
int Fail(const std::string& message) {
  std::fprintf(stderr, "botyard: %s\n", message.c_str());
  return 2;
}
}  // namespace

int RunGame(const RunOptions& o) {
  std::string error;
  std::string content = o.contentDir.empty() ? std::string(BOTYARD_CONTENT_DIR) : o.contentDir;
  if (!std::filesystem::is_directory(content)) return Fail("no content folder at " + content);
  if (!DataFolder::Set(o.dataDir.empty() ? DataFolder::DefaultPath() : o.dataDir, &error)) return Fail(error);
  if (!o.tracePath.empty() && !Trace::Open(o.tracePath, &error)) return Fail(error);

  InputScript script;
  if (!o.inputScript.empty() && !script.Load(o.inputScript, &error)) return Fail(error);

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
    if (!watch.Add(w, &error)) return Fail(error);
  if (!o.inputScript.empty()) script.Install();

  std::string scene = o.scene;
  if (scene.empty()) {
    if (engine->GetContent().BuildOrder().empty()) return Fail("content has no scenes in build.json");
    scene = engine->GetContent().BuildOrder().front();
  }
  if (!engine->LoadSceneNow(scene)) return Fail("no scene \"" + scene + "\" in " + content);
  watch.Check(*engine);

  if (!o.headless) return Fail("the game window is not built yet; run with --headless");

  double seconds = o.seconds > 0 ? o.seconds : (o.frames > 0 ? 0 : 10.0);
  int64_t frame = 0;
  while (true) {
    if (o.frames > 0 && frame >= o.frames) break;
    if (seconds > 0 && Time::time >= seconds - 1e-9) break;
    engine->Tick(float(o.dt));
    ++frame;
    watch.Check(*engine);
  }
  engine.reset();
  Trace::Close();
  return 0;
}

}  // namespace botyard

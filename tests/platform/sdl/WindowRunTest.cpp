// The window loop on SDL's offscreen video driver: what it shows around a scene reload.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/sdl/Frontend.h"
#include "tests/support/Harness.h"
namespace botyard {
namespace {

namespace fs = std::filesystem;

// What the scene's Start paints over the camera's authored red, which is all a scene shows before its first
// tick.
const glm::vec4 kStarted{0, 1, 0, 1};

// Paints the camera when it starts, and reloads the scene once, at `reloadAt` seconds of game time.
class Repaint : public Component {
 public:
  static inline double reloadAt = 0.0;
  static inline bool reloaded = false;
  void Start() override {
    if (Camera* camera = Camera::Main()) camera->clearColor = kStarted;
  }
  void Update() override {
    if (reloaded || Time::time < reloadAt) return;
    reloaded = true;
    Scenes::ReloadActive();
  }
};
BOTYARD_COMPONENT(Repaint) {}

glm::vec4 CentreOf(const fs::path& file) {
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return glm::vec4(-1.0f);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  const auto* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
  const glm::vec4 colour = glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  SDL_FreeSurface(rgba);
  return colour;
}

// A content folder of the test's own, with one scene.
class WindowRunTest : public test::HarnessTest {
 protected:
  WindowRunTest() : HarnessTest({.startEngine = false}) {
    folder.Write("build.json", R"({"scenes": ["settle"]})");
    folder.Write("scenes/settle.json", R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [1, 0, 0, 1]}]},
    {"name": "Painter", "components": [{"type": "Repaint"}]}]})");
    options.content = folder.Path().string();
  }
  const test::TestFolder folder{"window"};
};

TEST_F(WindowRunTest, AReloadedSceneIsFirstShownOnceItHasRunAFrame) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card to probe in a test
  const fs::path shot = folder / "reload.png";
  {
    StartEngine();
    ASSERT_TRUE(engine->LoadSceneNow("settle"));
    Repaint::reloaded = false;
    Repaint::reloadAt = Time::time + 0.2;
    WindowRun run;
    run.size = {48, 64};
    // Due on the very frame whose tick ends with the reload.
    run.screenshots.push_back({shot.string(), Repaint::reloadAt});
    run.seconds = Repaint::reloadAt + 0.2;
#if defined(__SANITIZE_ADDRESS__)
    // The window's drivers (SDL's offscreen video, the GL library it opens and closes) keep allocations of
    // their own past SDL_Quit: they are not ours to free, and not what this test is about.
    __lsan_disable();
#endif
    const int code = RunWindow(*engine, run);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(Repaint::reloaded);
    engine.reset();
  }
  // A finished green frame (old or new) under the dark veil of the fade, however far the fade has got on the
  // window's clock; never the reloaded scene's unstarted red.
  const glm::vec4 shown = CentreOf(shot);
  EXPECT_LT(shown.x, 0.05f) << "the window showed (" << shown.x << ", " << shown.y << ", " << shown.z << ") at the reload";
  EXPECT_GE(shown.y, shown.x);
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace botyard

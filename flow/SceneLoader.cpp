#include "flow/SceneLoader.h"

#include <algorithm>

#include "flow/NextLoad.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/services/Publisher.h"

namespace botyard {

namespace {
// While activation is held back the load stops here.
constexpr float kHeldProgress = 0.9f;
}  // namespace

BOTYARD_COMPONENT(SceneLoader) {
  t.Field("loadingSlider", &SceneLoader::loadingSlider);
}

void SceneLoader::OnCreate() {
  // The SDK may report long after this scene is gone; the Ref makes that call a no-op then.
  Ref<SceneLoader> self(this);
  Publisher::Get().SetReadyListener([self] {
    if (SceneLoader* loader = self.Get()) loader->OnQuillmoorReady();
  });
  Publisher::Get().Initialize();
}

void SceneLoader::Start() { StartRoutine(StartLoad()); }

void SceneLoader::OnQuillmoorReady() { readySDK = true; }

Routine SceneLoader::StartLoad() {
  std::shared_ptr<SceneLoadOperation> op = Scenes::LoadAsync(Scenes::ActiveBuildIndex() + 1);
  op->allowActivation = false;
  const int sdkWait = Settings::GetInt(kSdkWaitKey, kDefaultSdkWaitSeconds);
  double heldSince = -1.0;  // game time at which the load first stood at 0.9

  while (!op->done) {
    UiImage* bar = loadingSlider.Get();
    if (bar) bar->fillAmount = std::min(1.0f, op->progress / kHeldProgress);
    if (op->progress >= kHeldProgress && !op->allowActivation) {
      if (heldSince < 0.0) heldSince = Time::time;
      bool go = readySDK;
      if (!go && sdkWait >= 0 && Time::time - heldSince >= double(sdkWait) - 1e-6) {
        Log::Error("publisher SDK not ready after " + std::to_string(sdkWait) + " s; starting the game without it");
        go = true;
      }
      if (go) {
        if (bar) bar->fillAmount = 1.0f;
        // A player opening the game lands on the home panel, never in a level already running.
        NextLoad::Get().AskHome();
        op->allowActivation = true;
      }
    }
    co_await NextFrame();
  }
}

}  // namespace botyard

#pragma once
// Tells the window loop which frames are not fit to be shown. A scene load or reload takes effect at the end
// of a tick, so the scene that tick leaves behind is built but has run no frame of its own yet: no Start, no
// Update, canvases not laid out. Drawn, it flashes a blank, half-built frame between two finished ones;
// instead the window keeps the last finished frame on screen until the new scene has had its first tick.
#include "platform/core/Engine.h"

namespace botyard {

class SceneLoadWatch : public EngineSystem {
 public:
  explicit SceneLoadWatch(Engine& engine) : engine_(engine) { engine_.AddSystem(this); }
  ~SceneLoadWatch() override { engine_.RemoveSystem(this); }
  SceneLoadWatch(const SceneLoadWatch&) = delete;
  SceneLoadWatch& operator=(const SceneLoadWatch&) = delete;

  void SceneLoaded() override { loaded_ = true; }
  // True when a scene was loaded since the last call: the frame just ticked is half built.
  bool TakeLoad() {
    const bool loaded = loaded_;
    loaded_ = false;
    return loaded;
  }

 private:
  Engine& engine_;
  bool loaded_ = false;
};

}  // namespace botyard

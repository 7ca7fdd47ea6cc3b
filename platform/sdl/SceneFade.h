#pragma once
// A short fade between scenes, on the window's own clock and never on game time. When a tick ends with a
// scene load, the last frame drawn of the old scene is kept and darkens under a veil for a moment, then the
// new scene comes up out of the dark. The engine ticks on meanwhile exactly as it would after a hard cut
// (the new scene's first few frames are simply not shown), so no timing of the game moves.
//
// The window loop asks which frame to draw: the kept old one while it fades out, else the one it builds from
// the scene; and draws it with the veil on top of everything.
#include <glm/glm.hpp>

#include "platform/sdl/DrawList.h"

namespace botyard {

class SceneFade {
 public:
  static constexpr double kOutSeconds = 0.15;
  static constexpr double kInSeconds = 0.3;
  glm::vec4 colour{0.02f, 0.03f, 0.08f, 1.0f};

  // A scene was loaded at `now` (seconds on any steady clock); `lastDrawn` is the old scene's last frame, or
  // empty when nothing was drawn yet (then the new scene only fades in). Takes its contents.
  void SceneLoaded(double now, DrawList& lastDrawn);
  // True while the old frame is shown (and the caller should draw KeptFrame()).
  bool ShowsOld(double now) const;
  DrawList& KeptFrame() { return kept_; }
  // How much of the veil covers the frame at `now`: 0 clear, 1 opaque.
  float Veil(double now) const;
  // Adds the veil over everything `list` holds, covering the whole `size`; returns whether it added one (the
  // caller takes it off again with list.ui.pop_back() once drawn, so a kept frame can be drawn again).
  bool AddVeil(DrawList& list, glm::ivec2 size, double now) const;

 private:
  double loadedAt_ = -1.0;  // never
  bool hasOld_ = false;
  float fromVeil_ = 0.0f;
  DrawList kept_;
};

}  // namespace botyard

#pragma once
// The desktop front end: the game in a window (frame loop at the target frame rate with vsync, input from the
// mouse and fingers, gamepad rumble), and offscreen frames for screenshots with no display at all.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdl/DrawList.h"

namespace botyard {

class Engine;
class GlContext;
class GlRenderer;
class Inspector;

// Renders frames of the engine's scene offscreen (EGL, no display) and writes them as PNG files.
class OffscreenFrames {
 public:
  OffscreenFrames();
  ~OffscreenFrames();
  // Draws the scene as it is now into a frame of `size` pixels and writes it. False with `error` set.
  bool Capture(Engine& engine, glm::ivec2 size, const std::string& file, std::string& error);
  // Frames show this inspector's panel over the game while it is open (null: none).
  void SetInspector(Inspector* inspector) { inspector_ = inspector; }

 private:
  Inspector* inspector_ = nullptr;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
  DrawList list_;
};

struct WindowShot {
  std::string file;
  double seconds = 0;
};

struct WindowRun {
  glm::ivec2 size{540, 960};
  // Frames written as PNG files, read from the window's own frame once game time reaches theirs.
  std::vector<WindowShot> screenshots;
  // Called after every engine frame (traces, watches, screenshots at their times).
  std::function<void()> afterFrame;
  // Stop after this much game time (0: until the window is closed).
  double seconds = 0;
  // F1 opens the inspector (Inspector.h); `inspect`: open from the start on the object at this path.
  bool inspector = false;
  std::string inspect;
};

// Runs the engine in a window until it is closed or Escape is pressed. Returns the process exit code;
// when no window can be opened, says so in one line and returns 2. After a tick that ends with a scene load
// nothing is drawn: the window keeps its last finished frame until the new scene has run a frame.
int RunWindow(Engine& engine, const WindowRun& run);

}  // namespace botyard

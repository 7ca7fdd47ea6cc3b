#pragma once
// The web front end: the game on a page's canvas (WebGL 2 through SDL2 under emscripten), one engine frame
// per browser animation frame. The canvas's drawing buffer follows its size on the page at the screen's
// pixel ratio (capped), fingers and the mouse drive the pointer, the page going out of sight pauses the game,
// haptics go to the browser's vibration where it has one, sound to Web Audio (started by the first touch).
#include "platform/sdl/Frontend.h"

namespace botyard {

class Engine;

// Starts the game's frames and returns at once, handing the browser back its thread: the engine (and
// whatever `run.afterFrame` uses) must then live for as long as the page. Returns 0; 2, having said why on
// stderr, when the canvas gives no WebGL 2 context or the renderer cannot start.
int RunInBrowser(Engine& engine, const WindowRun& run);

// No further frames: the game cannot go on (the page shows why, from the "botyard: " line the caller writes).
void StopInBrowser();

// Pixels per CSS pixel of the drawing buffer at most: a phone's 3x costs twice the pixels of 2x for a
// difference hard to see on a moving game.
inline constexpr double kMaxPixelRatio = 2.0;

}  // namespace botyard

#pragma once
// Fills a DrawList from the active scene: the main camera and light, every live mesh renderer, line
// renderer, rope, drawn path, world text and particle burst, then the UI canvases in draw order.
#include <glm/glm.hpp>

#include "platform/sdl/DrawList.h"

namespace botyard {

class Engine;

class SceneBridge {
 public:
  // `framebuffer` is the size in pixels of the frame being drawn: the camera projects for its aspect.
  static void Build(Engine& engine, glm::ivec2 framebuffer, DrawList& out);
  // The UI of every live canvas, by sort order, in framebuffer pixels.
  static void BuildUi(std::vector<UiItem>& out);
  // The screen notice (ScreenNotice.h), when there is one, over everything else.
  static void AddNotice(glm::ivec2 framebuffer, std::vector<UiItem>& out);
};

}  // namespace botyard

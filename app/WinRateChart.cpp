/*
 * Turns a table of win rates into a picture in two stages. Write lays out title, grid, legend and
 * data as flat rectangles and texts in one DrawList, in frame pixels with y counting upwards; no
 * graphics context exists yet at that point. It then picks bars or lines by the number of levels,
 * and both branches finish in Render, which opens an offscreen context, draws the list once and
 * saves the frame. Items are appended back to front, grid first and data after it.
 */
#include "app/WinRateChart.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/sdl/DrawList.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Png.h"

namespace botyard {

namespace {
constexpr glm::ivec2 kSize{1400, 800};
// Margins around the plot, in pixels. They leave 1400 - 110 - 40 = 1250 across and 800 - 120 - 130
// = 550 up, so a rate of 0.5 lies at y = 120 + 275 = 395. The title and legend live in the top
// margin, the level names in the bottom one.
constexpr float kLeft = 110, kRight = 40, kBottom = 120, kTop = 130;
constexpr size_t kMostBars = 20;  // levels drawn as bars; more are drawn as lines
const glm::vec4 kInk{0.15f, 0.16f, 0.2f, 1};
const glm::vec4 kGrid{0.85f, 0.86f, 0.9f, 1};
// One colour per skill, from the weakest player to the best.
const glm::vec4 kSkillColours[] = {{0.62f, 0.64f, 0.68f, 1}, {0.93f, 0.62f, 0.2f, 1}, {0.95f, 0.82f, 0.25f, 1},
                                   {0.33f, 0.62f, 0.9f, 1},  {0.2f, 0.7f, 0.4f, 1},   {0.7f, 0.35f, 0.75f, 1}};

void Rect(DrawList& list, glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
  UiImageItem image;
  SetRectCorners(image.corners, min, max);
  image.colour = colour;
  list.ui.push_back(UiItem::Image(image));
}

// A straight stroke from a to b, `width` thick.
void Segment(DrawList& list, glm::vec2 a, glm::vec2 b, float width, glm::vec4 colour) {
  const glm::vec2 along = b - a;
  const float length = glm::length(along);
  // Two equal points have no direction, and the division by length below would give NaN corners.
  if (length <= 0.0f) return;
  // The stroke's direction turned a quarter to the left, scaled to half the width. For a stroke to
  // the right, 3 thick, it is (0, 1.5), so the corners run from bottom left round to top left.
  const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width / 2);
  UiImageItem image;
  image.corners[0] = a - side;
  image.corners[1] = b - side;
  image.corners[2] = b + side;
  image.corners[3] = a + side;
  image.colour = colour;
  list.ui.push_back(UiItem::Image(image));
}

void Text(DrawList& list, const std::string& text, glm::vec2 min, glm::vec2 max, float size, DrawAlign horizontal,
          glm::vec4 colour = kInk) {
  UiTextItem item;
  item.text = text;
  item.fontSize = size;
  item.colour = colour;
  item.horizontal = horizontal;
  SetRectCorners(item.corners, min, max);
  list.ui.push_back(UiItem::Text(item));
}
}  // namespace

bool WinRateChart::Write(const std::string& file, const std::string& contentFolder, const std::string& title,
                         const std::vector<std::string>& levels, const std::vector<std::string>& skills,
                         const std::vector<std::vector<double>>& rates, std::string& error) {
  DrawList list;
  list.camera.viewportSize = kSize;
  list.camera.clearColour = {1, 1, 1, 1};
  const float plotW = float(kSize.x) - kLeft - kRight, plotH = float(kSize.y) - kBottom - kTop;

  Text(list, title, {0, float(kSize.y) - 70}, {float(kSize.x), float(kSize.y) - 10}, 34, DrawAlign::Centre);
  for (int pct = 0; pct <= 100; pct += 25) {
    const float y = kBottom + plotH * float(pct) / 100.0f;
    Rect(list, {kLeft, y - 1}, {kLeft + plotW, y + 1}, pct == 0 ? kInk : kGrid);
    Text(list, std::to_string(pct) + "%", {0, y - 18}, {kLeft - 14, y + 18}, 24, DrawAlign::End);
  }
  // Legend, one swatch per skill, above the plot.
  const float legendY = float(kSize.y) - kTop + 30;
  // The floor of 1 keeps the division valid with no skills. Five skills get 250 pixels each: the
  // swatch starts 50 in, and the name may run to the slot's end.
  const float slot = plotW / float(std::max<size_t>(1, skills.size()));
  for (size_t s = 0; s < skills.size(); ++s) {
    const float x = kLeft + slot * float(s) + slot * 0.2f;
    Rect(list, {x, legendY}, {x + 30, legendY + 30}, kSkillColours[s % std::size(kSkillColours)]);
    Text(list, skills[s], {x + 40, legendY - 5}, {x + slot * 0.8f, legendY + 35}, 26, DrawAlign::Start);
  }

  const float group = plotW / float(std::max<size_t>(1, levels.size()));
  // A missing row or entry counts as 0, so a short table still draws; values outside 0..1 are held
  // to the plot.
  auto rateAt = [&rates](size_t l, size_t s) {
    return l < rates.size() && s < rates[l].size() ? std::clamp(rates[l][s], 0.0, 1.0) : 0.0;
  };
  if (levels.size() > kMostBars) {
    // Too many levels for bars: one line per skill across the levels, a dot at each, and every fifth level
    // named below.
    for (size_t s = 0; s < skills.size(); ++s) {
      const glm::vec4 colour = kSkillColours[s % std::size(kSkillColours)];
      glm::vec2 last{0};
      for (size_t l = 0; l < levels.size(); ++l) {
        const glm::vec2 at{kLeft + group * (float(l) + 0.5f), kBottom + plotH * float(rateAt(l, s))};
        // The first level has no point before it, so strokes begin with the second.
        if (l) Segment(list, last, at, 3, colour);
        Rect(list, at - glm::vec2(4), at + glm::vec2(4), colour);
        last = at;
      }
    }
    for (size_t l = 0; l < levels.size(); l += 5) {
      const float x = kLeft + group * (float(l) + 0.5f);
      Rect(list, {x - 1, kBottom - 8}, {x + 1, kBottom}, kInk);
      Text(list, levels[l], {x - 60, kBottom - 50}, {x + 60, kBottom - 12}, 22, DrawAlign::Centre);
    }
    return Render(file, contentFolder, list, error);
  }
  // Bars share the middle 80% of a level's group. With 10 levels and 5 skills a group is 125 wide
  // and a bar 20, leaving 12.5 free on either side.
  const float bar = group * 0.8f / float(std::max<size_t>(1, skills.size()));
  for (size_t l = 0; l < levels.size(); ++l) {
    const float x0 = kLeft + group * float(l) + group * 0.1f;
    for (size_t s = 0; s < skills.size(); ++s) {
      const double rate = rateAt(l, s);
      const float x = x0 + bar * float(s);
      const float top = kBottom + plotH * float(rate);
      // A level no skill wins still shows a sliver, so the bar can be told from a missing one.
      Rect(list, {x + 2, kBottom}, {x + bar - 2, std::max(top, kBottom + 3)}, kSkillColours[s % std::size(kSkillColours)]);
      // Held inside its bar's width, so that neighbouring numbers never run together.
      Text(list, std::to_string(int(std::lround(rate * 100))), {x + 3, top + 4}, {x + bar - 3, top + 30}, 20,
           DrawAlign::Centre);
    }
    Text(list, levels[l], {x0, kBottom - 60}, {x0 + group * 0.8f, kBottom - 12}, 28, DrawAlign::Centre);
  }
  return Render(file, contentFolder, list, error);
}

bool WinRateChart::Render(const std::string& file, const std::string& contentFolder, const DrawList& list,
                          std::string& error) {
  auto context = GlContext::CreateOffscreen(kSize, 4, error);
  if (!context) return false;
  // The renderer is created, used and read back with this context current; it is also released
  // before the context it was made on.
  context->MakeCurrent();
  std::string rendererError;
  auto renderer = GlRenderer::Create(contentFolder, [&](const std::string& e) { rendererError = e; }, error);
  if (!renderer) return false;
  context->BeginFrame();
  renderer->Render(list);
  context->EndFrame();
  const bool ok = SaveFramebufferPng(file, kSize, error);
  renderer.reset();
  context.reset();
  return ok;
}

}  // namespace botyard

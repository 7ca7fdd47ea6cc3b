#pragma once
// One frame as plain data: what the renderer draws, with no GL types in sight.
//
// The bridge from the scene fills a DrawList every frame and hands it to GlRenderer::Render. Everything is
// in world units except the UI, which is in framebuffer pixels. Conventions:
// - World space is right-handed, y up (the GLM default); the camera's matrices map it to GL clip space.
// - Colours are straight (not premultiplied) RGBA, each 0..1.
// - UI pixels: x right, y up, origin at the bottom-left corner of the framebuffer.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace botyard {

struct DrawCamera {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::ivec2 viewportSize{1080, 1920};  // pixels; the whole framebuffer is drawn
  glm::vec4 clearColour{0.55f, 0.75f, 0.95f, 1.0f};
};

struct DrawLight {
  glm::vec3 direction{-0.3f, -1.0f, -0.4f};  // the way the light travels (from the light into the scene)
  glm::vec3 colour{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  // Light from the sky on surfaces facing up; surfaces facing down get a darker share of it.
  glm::vec3 ambientColour{0.42f, 0.45f, 0.52f};
};

// Unit-sized primitives centred on the origin, before the model matrix:
// Box 1x1x1; Sphere diameter 1; Cylinder and Capsule height 2, diameter 1, along y;
// Cone height 1 along y, base diameter 1 at y = -0.5, apex at y = +0.5; Plane 10x10 on xz, facing +y.
enum class PrimitiveKind : std::uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Plane };
inline constexpr int kPrimitiveKindCount = 6;

struct DrawMesh {
  PrimitiveKind kind = PrimitiveKind::Box;
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};  // alpha < 1: blended, drawn after the opaque meshes, back to front
  bool unlit = false;      // emissive: drawn in its colour, untouched by the light
  // An outline shell: only its inside (back faces) is drawn, after the opaque meshes, so around the mesh it
  // encloses it shows as a rim. Opaque only.
  bool hull = false;
};

// A rope or path: a ribbon through the points, depth tested, with smooth joins (see Ribbon.h).
struct DrawLine {
  std::vector<glm::vec3> points;  // world; fewer than 2 draws nothing
  float width = 0.1f;             // world units
  glm::vec4 colour{1.0f};
  // Zero: the ribbon turns to face the camera at every point (a rope). Otherwise it lies flat across this
  // normal, as a road on the ground does; a road facing the camera would stand half buried in the ground.
  glm::vec3 normal{0.0f};
  bool closed = false;  // the last point joins back to the first
};

// Billboarded text centred on its position (a floating "+1"), drawn over the whole 3D scene and under the UI.
struct DrawWorldText {
  std::string text;  // UTF-8; '\n' starts a new line
  glm::vec3 position{0.0f};
  float lineHeight = 0.5f;  // world height of one line of text (line spacing included)
  glm::vec4 colour{1.0f};
  bool outline = true;  // a dark outline keeps it readable over any background
};

// A camera-facing soft round dot.
struct DrawParticle {
  glm::vec3 position{0.0f};
  float size = 0.2f;  // world diameter
  glm::vec4 colour{1.0f};
};

// How much of an image is shown; the other part is not drawn at all.
enum class DrawFill : std::uint8_t { None, Horizontal, Vertical, Radial360 };

enum class DrawAlign : std::uint8_t { Start, Centre, End };  // Start is left (horizontal) or top (vertical)

struct UiImageItem {
  // Corners in framebuffer pixels (y up): bottom-left, bottom-right, top-right, top-left of the unrotated
  // rectangle, so rotation and scale come through as they are.
  glm::vec2 corners[4]{};
  std::string sprite = "white";  // a name from the sprite library; unknown names draw white and are reported
  glm::vec4 colour{1.0f};        // already multiplied by the alpha of every canvas group above it
  DrawFill fill = DrawFill::None;
  // The edge (or, for Radial360, the direction from the centre) that filling starts from.
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;     // 0..1
  bool fillClockwise = true;   // Radial360 only
  // Sliced: the sprite's borders keep their size (times sliceScale) and only the middle stretches, so a
  // rounded panel keeps round corners at any aspect. Ignored while a fill method is set.
  bool sliced = false;
  float sliceScale = 1.0f;  // framebuffer pixels per sprite pixel for the borders
};

struct UiTextItem {
  std::string text;  // UTF-8; '\n' starts a new line
  float fontSize = 48.0f;  // framebuffer pixels per em, as font sizes go (a line is about 1.2 em)
  glm::vec4 colour{1.0f};  // already multiplied by canvas-group alpha
  glm::vec2 corners[4]{};  // as UiImageItem: bottom-left, bottom-right, top-right, top-left
  DrawAlign horizontal = DrawAlign::Centre;
  DrawAlign vertical = DrawAlign::Centre;  // Start is the top
  bool outline = false;  // dark outline for readability over busy backgrounds
  glm::vec4 outlineColour{0.05f, 0.04f, 0.1f, 0.9f};  // the text's own, already multiplied by canvas-group alpha
  // Text wider than its rectangle is scaled down to fit it; '\n' is the only line break.
};

// One UI element; items are drawn in the order of the list (painter's order) after the 3D pass.
struct UiItem {
  enum class Kind : std::uint8_t { Image, Text } kind = Kind::Image;
  UiImageItem image;  // used when kind is Image
  UiTextItem text;    // used when kind is Text

  static UiItem Image(UiImageItem item) { return UiItem{Kind::Image, std::move(item), {}}; }
  static UiItem Text(UiTextItem item) { return UiItem{Kind::Text, {}, std::move(item)}; }
};

struct DrawList {
  DrawCamera camera;
  DrawLight light;
  std::vector<DrawMesh> meshes;
  std::vector<DrawLine> lines;
  std::vector<DrawWorldText> worldTexts;
  std::vector<DrawParticle> particles;
  std::vector<UiItem> ui;

  // Empties the lists but keeps their storage, so a bridge can refill the same DrawList every frame.
  void Clear() {
    meshes.clear();
    lines.clear();
    worldTexts.clear();
    particles.clear();
    ui.clear();
  }
};

// Corners of an axis-aligned pixel rectangle, in the order UI items expect.
inline void SetRectCorners(glm::vec2 (&corners)[4], glm::vec2 min, glm::vec2 max) {
  corners[0] = {min.x, min.y};
  corners[1] = {max.x, min.y};
  corners[2] = {max.x, max.y};
  corners[3] = {min.x, max.y};
}

}  // namespace botyard

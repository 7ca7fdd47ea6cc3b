// The renderer, drawing offscreen through EGL with no display: fixture frames are read back and checked
// pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Png.h"
#include "tests/support/Harness.h"

namespace botyard {
namespace {

namespace fs = std::filesystem;

constexpr glm::ivec2 kSize{320, 480};
const glm::vec4 kBackground{0.2f, 0.3f, 0.8f, 1.0f};
const glm::vec4 kRed{0.9f, 0.25f, 0.15f, 1.0f};
const glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};

struct Frame {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgba;  // top row first
  // A pixel by x right and y up from the bottom-left corner, as 0..1 floats.
  glm::vec4 At(int x, int yUp) const {
    size_t i = (size_t(size.y - 1 - yUp) * size_t(size.x) + size_t(x)) * 4;
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
  }
  glm::vec4 At(glm::ivec2 p) const { return At(p.x, p.y); }
};

bool Near(glm::vec4 a, glm::vec4 b, float tolerance = 2.5f / 255.0f) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec4(tolerance)));
}

// Clearly the given hue: its strongest channel leads the others by far, and it is not dark.
bool OfHue(glm::vec4 pixel, int channel) {
  for (int c = 0; c < 3; ++c) {
    if (c != channel && pixel[channel] < pixel[c] * 1.5f + 0.05f) return false;
  }
  return pixel[channel] > 0.3f;
}

::testing::AssertionResult Shows(const Frame& frame, glm::ivec2 at, glm::vec4 expected) {
  glm::vec4 got = frame.At(at);
  if (Near(got, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << at.x << ", " << at.y << ") is (" << got.x << ", " << got.y
                                       << ", " << got.z << ", " << got.w << "), expected (" << expected.x << ", "
                                       << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Offscreen rendering must not need a display server.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    context_ = GlContext::CreateOffscreen(kSize, 4, setupError_);
    if (!context_) return;
    renderer_ = GlRenderer::Create(BOTYARD_CONTENT_DIR, [](const std::string& line) { errors_.push_back(line); },
                                   setupError_);
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    context_.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(context_ && renderer_) << setupError_;
    errors_.clear();
  }

  static DrawList Scene() {
    DrawList list;
    list.camera.viewportSize = kSize;
    list.camera.clearColour = kBackground;
    list.camera.view = glm::lookAt(glm::vec3(0, 1.5f, 4), glm::vec3(0), glm::vec3(0, 1, 0));
    list.camera.projection = glm::perspective(glm::radians(45.0f), float(kSize.x) / float(kSize.y), 0.1f, 50.0f);
    list.light.direction = {-0.4f, -1.0f, -0.6f};
    return list;
  }

  static Frame Render(const DrawList& list) { return Render(*context_, *renderer_, list); }
  static Frame Render(GlContext& context, GlRenderer& renderer, const DrawList& list) {
    context.BeginFrame();
    renderer.Render(list);
    context.EndFrame();
    Frame frame;
    frame.size = context.DrawableSize();
    std::string error;
    EXPECT_TRUE(ReadFramebuffer(frame.size, frame.rgba, error)) << error;
    return frame;
  }

  static glm::ivec2 Project(const DrawList& list, glm::vec3 world) {
    glm::vec3 p = glm::project(world, list.camera.view, list.camera.projection,
                               glm::vec4(0, 0, list.camera.viewportSize.x, list.camera.viewportSize.y));
    return {int(p.x), int(p.y)};
  }

  static void AddImage(DrawList& list, glm::vec2 min, glm::vec2 max, const std::string& sprite, glm::vec4 colour,
                       DrawFill fill = DrawFill::None, float amount = 1.0f, int origin = 0) {
    UiImageItem image;
    SetRectCorners(image.corners, min, max);
    image.sprite = sprite;
    image.colour = colour;
    image.fill = fill;
    image.fillAmount = amount;
    image.fillOrigin = origin;
    list.ui.push_back(UiItem::Image(image));
  }

  static inline std::unique_ptr<GlContext> context_;
  static inline std::unique_ptr<GlRenderer> renderer_;
  static inline std::string setupError_;
  static inline std::vector<std::string> errors_;
};

TEST_F(GlRendererTest, FixtureSceneShowsALitCubeAHalfFilledImageAndText) {
  DrawList list = Scene();
  glm::mat4 cube = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0));
  list.meshes.push_back({PrimitiveKind::Box, cube, kRed, false});
  const glm::vec2 imageMin{40, 20}, imageMax{280, 80};
  AddImage(list, imageMin, imageMax, "white", kGreen, DrawFill::Horizontal, 0.5f);
  UiTextItem text;
  text.text = "Botyard 42";
  text.fontSize = 36;
  text.colour = {1.0f, 0.9f, 0.1f, 1.0f};
  // Narrower than the text at 36 pixels: it shrinks to fit rather than spill out.
  SetRectCorners(text.corners, {20, 400}, {170, 460});
  list.ui.push_back(UiItem::Text(text));

  Frame lit = Render(list);
  const glm::ivec2 centre = Project(list, glm::vec3(0.0f, 0.2f, 0.0f));
  EXPECT_TRUE(OfHue(lit.At(centre), 0)) << "cube pixel " << lit.At(centre).x << " " << lit.At(centre).y;
  EXPECT_TRUE(Shows(lit, {10, 240}, kBackground));

  EXPECT_TRUE(Shows(lit, {100, 50}, kGreen));        // the filled left half
  EXPECT_TRUE(Shows(lit, {220, 50}, kBackground));   // the unfilled right half is not drawn
  EXPECT_TRUE(Shows(lit, {158, 50}, kGreen));
  EXPECT_TRUE(Shows(lit, {162, 50}, kBackground));

  int textPixels = 0, strayPixels = 0;
  for (int y = 380; y < kSize.y; ++y) {
    for (int x = 0; x < kSize.x; ++x) {
      glm::vec4 p = lit.At(x, y);
      bool yellow = p.x > 0.8f && p.y > 0.7f && p.z < 0.4f;
      bool inside = x >= 20 && x < 170 && y >= 400 && y < 460;
      (inside ? textPixels : strayPixels) += yellow ? 1 : 0;
    }
  }
  EXPECT_GT(textPixels, 200);
  EXPECT_EQ(strayPixels, 0);

  // The light, not the colour alone, makes the cube bright.
  DrawList dark = list;
  dark.light.intensity = 0.0f;
  const glm::vec4 unlitPixel = Render(dark).At(centre);
  EXPECT_GT(lit.At(centre).x, unlitPixel.x + 0.1f);
  // An emissive cube shows its colour as it is.
  DrawList emissive = list;
  emissive.meshes[0].unlit = true;
  EXPECT_TRUE(Shows(Render(emissive), centre, kRed));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(GlRendererTest, ScreenshotIsWrittenAsAPngThatLoadsBackTopRowFirst) {
  DrawList list = Scene();
  AddImage(list, {0, 0}, {kSize.x, kSize.y / 4}, "white", kGreen);  // the bottom quarter
  Render(list);
  const test::TestFolder folder("png");
  const fs::path file = folder / "shot.png";
  std::string error;
  ASSERT_TRUE(SaveFramebufferPng(file, kSize, error)) << error;
  EXPECT_FALSE(fs::exists(folder / "shot.png.tmp"));

  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, kSize.x);
  EXPECT_EQ(rgba->h, kSize.y);
  auto pixel = [&](int x, int yDown) {
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + yDown * rgba->pitch + x * 4;
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  };
  EXPECT_TRUE(Near(pixel(10, kSize.y - 10), kGreen));  // the green quarter is at the bottom of the image
  EXPECT_TRUE(Near(pixel(10, 10), kBackground));
  SDL_FreeSurface(rgba);

  EXPECT_FALSE(SaveFramebufferPng(folder / "no-such-folder" / "shot.png", kSize, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  std::vector<std::uint8_t> tooFew(16);
  EXPECT_FALSE(WritePng(folder / "bad.png", kSize, tooFew, error));
  EXPECT_FALSE(fs::exists(folder / "bad.png"));
}

TEST_F(GlRendererTest, FillMethodsShowOnlyTheirShareOfTheImage) {
  struct Case {
    DrawFill method;
    int origin;
    bool clockwise;
    float amount;
    glm::vec2 filled;  // fractions of the image, y up; negative: nothing is filled
    glm::vec2 empty;
  };
  const Case cases[] = {
      {DrawFill::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {DrawFill::Horizontal, 1, true, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
      {DrawFill::Vertical, 0, true, 0.3f, {0.5f, 0.15f}, {0.5f, 0.6f}},
      {DrawFill::Vertical, 1, true, 0.3f, {0.5f, 0.85f}, {0.5f, 0.4f}},
      // Clockwise from the bottom, a quarter is the bottom-left; the other way, the bottom-right.
      {DrawFill::Radial360, 0, true, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
      {DrawFill::Radial360, 0, false, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
      {DrawFill::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
      {DrawFill::Radial360, 1, true, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
      {DrawFill::Radial360, 3, true, 1.0f, {0.9f, 0.1f}, {-1, -1}},
      {DrawFill::Horizontal, 0, true, 0.0f, {-1, -1}, {0.02f, 0.5f}},
  };
  const glm::vec2 min{60, 140}, max{260, 340};
  for (const Case& c : cases) {
    DrawList list = Scene();
    AddImage(list, min, max, "white", kGreen, c.method, c.amount, c.origin);
    list.ui.back().image.fillClockwise = c.clockwise;
    Frame frame = Render(list);
    auto at = [&](glm::vec2 f) { return glm::ivec2(glm::mix(min, max, f)); };
    SCOPED_TRACE("method " + std::to_string(int(c.method)) + " origin " + std::to_string(c.origin) +
                 " amount " + std::to_string(c.amount) + (c.clockwise ? " clockwise" : ""));
    if (c.filled.x >= 0) {
      EXPECT_TRUE(Shows(frame, at(c.filled), kGreen));
    }
    if (c.empty.x >= 0) {
      EXPECT_TRUE(Shows(frame, at(c.empty), kBackground));
    }
  }
}

TEST_F(GlRendererTest, SlicedImageKeepsItsCornersAtNativeSize) {
  // The panel's corners have a radius of 48 pixels. Stretched plainly across 300x100, a corner becomes a
  // long shallow curve hugging the top edge, which covers the point 10 pixels in and 14 down; sliced, it
  // stays a quarter circle of 48 pixels, which leaves that point empty.
  const glm::vec2 min{10, 200}, max{310, 300};
  const glm::ivec2 nearCorner{20, 286};
  const glm::ivec2 middle{160, 250};
  for (bool sliced : {false, true}) {
    DrawList list = Scene();
    AddImage(list, min, max, "panel", kGreen);
    list.ui.back().image.sliced = sliced;
    Frame frame = Render(list);
    EXPECT_TRUE(Shows(frame, middle, kGreen));
    EXPECT_TRUE(Shows(frame, nearCorner, sliced ? kBackground : kGreen)) << (sliced ? "sliced" : "simple");
    EXPECT_TRUE(Shows(frame, {int(min.x) + 1, int(max.y) - 1}, kBackground));  // the corner itself stays empty
  }
}

TEST_F(GlRendererTest, EveryPrimitiveKindIsDrawnFacingOutwards) {
  // Culled back faces: a primitive wound the wrong way would show its far side or nothing.
  const PrimitiveKind kinds[] = {PrimitiveKind::Box,     PrimitiveKind::Sphere, PrimitiveKind::Cylinder,
                                 PrimitiveKind::Capsule, PrimitiveKind::Cone,   PrimitiveKind::Plane};
  for (PrimitiveKind kind : kinds) {
    for (float mirror : {1.0f, -1.0f}) {
      DrawList list = Scene();
      glm::mat4 model = glm::scale(glm::mat4(1.0f), glm::vec3(mirror, 1.0f, 1.0f));
      if (kind == PrimitiveKind::Plane) model = glm::scale(model, glm::vec3(0.1f));
      list.meshes.push_back({kind, model, kRed, false});
      Frame frame = Render(list);
      const glm::ivec2 centre = Project(list, glm::vec3(0.0f));
      SCOPED_TRACE("kind " + std::to_string(int(kind)) + (mirror < 0 ? " mirrored" : ""));
      EXPECT_TRUE(OfHue(frame.At(centre), 0));
      // Looked at from below, the plane shows nothing: it has one side.
      if (kind == PrimitiveKind::Plane) {
        list.camera.view = glm::lookAt(glm::vec3(0, -1.5f, 4), glm::vec3(0), glm::vec3(0, 1, 0));
        EXPECT_TRUE(Shows(Render(list), Project(list, glm::vec3(0.0f)), kBackground));
      }
    }
  }
}

TEST_F(GlRendererTest, TransparentMeshesBlendFarthestFirst) {
  DrawList list = Scene();
  // Listed nearest first: only sorting puts the near green box over the far red one.
  list.meshes.push_back({PrimitiveKind::Box, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1.0f)),
                         glm::vec4(0, 1, 0, 0.6f), false});
  list.meshes.push_back({PrimitiveKind::Box, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)), glm::vec4(1, 0, 0, 0.6f),
                         false});
  Frame frame = Render(list);
  glm::vec4 both = frame.At(Project(list, glm::vec3(0, 0, 1.0f)));
  EXPECT_GT(both.y, both.x);
  EXPECT_GT(both.x, 0.1f);  // the red one still shows through
  EXPECT_GT(both.z, 0.02f);  // and so does the background
}

TEST_F(GlRendererTest, RopesAndParticlesAreDepthTestedWhileWorldTextsShowOverTheScene) {
  DrawList list = Scene();
  list.meshes.push_back({PrimitiveKind::Box, glm::mat4(1.0f), kRed, true});
  // A box right in front of the label, as a robot stands in front of the "+1" rising from its neighbour.
  const glm::mat4 inFront = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.4f, 1.0f));
  list.meshes.push_back({PrimitiveKind::Box, glm::scale(inFront, glm::vec3(0.8f, 0.4f, 0.2f)), kRed, true});
  DrawLine rope;
  rope.width = 0.1f;
  rope.colour = kGreen;
  for (int i = 0; i < 40; ++i) rope.points.push_back({-1.5f + 3.0f * float(i) / 39.0f, 0.0f, -1.0f});  // behind
  list.lines.push_back(rope);
  rope.colour = {1, 1, 0, 1};
  for (glm::vec3& p : rope.points) p = {p.x, 0.8f, 1.0f};  // in front
  list.lines.push_back(rope);
  list.particles.push_back({{0.0f, -0.3f, 1.5f}, 0.3f, {1, 1, 1, 1}});
  list.particles.push_back({{0.2f, -0.6f, -1.5f}, 0.3f, {1, 1, 1, 1}});  // hidden behind the box
  list.worldTexts.push_back({"+1", {0.0f, 1.4f, 0.0f}, 0.5f, {1, 1, 1, 1}, true});
  Frame frame = Render(list);

  EXPECT_TRUE(Shows(frame, Project(list, {0.0f, 0.0f, 0.5f}), kRed));            // the box hides the rope
  EXPECT_TRUE(OfHue(frame.At(Project(list, {-1.3f, 0.0f, -1.0f})), 1));         // beside it the rope shows
  glm::vec4 front = frame.At(Project(list, {0.0f, 0.8f, 1.0f}));
  EXPECT_TRUE(front.x > 0.6f && front.y > 0.6f && front.z < 0.3f);              // the front rope covers the box
  EXPECT_TRUE(Near(frame.At(Project(list, {0.0f, -0.3f, 1.5f})), glm::vec4(1), 0.05f));
  EXPECT_TRUE(Shows(frame, Project(list, {0.2f, -0.6f, -1.5f}), kRed));
  int white = 0;
  const glm::ivec2 label = Project(list, {0.0f, 1.4f, 0.0f});
  for (int y = label.y - 20; y < label.y + 20; ++y) {
    for (int x = label.x - 30; x < label.x + 30; ++x) white += Near(frame.At(x, y), glm::vec4(1), 0.05f) ? 1 : 0;
  }
  EXPECT_GT(white, 40);
}

TEST_F(GlRendererTest, ARoadLiesOnItsGroundAtItsFullWidthRoundEveryBend) {
  // Looked at from above at a slant, as the game's camera looks at its field; the road runs across the view
  // and doubles back in a hairpin tighter than its half-width.
  DrawList list = Scene();
  list.camera.view = glm::lookAt(glm::vec3(0, 6, -3), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  list.meshes.push_back({PrimitiveKind::Plane, glm::mat4(1.0f), kGreen, true});
  DrawLine road;
  road.width = 0.6f;
  road.colour = kRed;
  road.normal = {0, 1, 0};
  for (int i = 0; i <= 30; ++i) road.points.push_back({-2.0f + 0.1f * float(i), 0.02f, 0.2f});
  for (int i = 1; i < 20; ++i) {
    const float a = glm::pi<float>() * (0.5f - float(i) / 20.0f);
    road.points.push_back({1.0f + 0.2f * std::cos(a), 0.02f, 0.2f * std::sin(a)});
  }
  for (int i = 0; i <= 30; ++i) road.points.push_back({1.0f - 0.1f * float(i), 0.02f, -0.2f});
  list.lines.push_back(road);
  Frame frame = Render(list);
  // Both edges of a straight stretch show, the one nearer the camera too: a ribbon turned to the camera
  // would sink that half under the ground.
  for (float z : {0.2f - 0.27f, 0.2f + 0.27f}) {
    EXPECT_TRUE(OfHue(frame.At(Project(list, {-1.5f, 0.0f, z})), 0)) << "edge at z " << z;
  }
  EXPECT_TRUE(OfHue(frame.At(Project(list, {-1.5f, 0.0f, 0.2f + 0.4f})), 1)) << "beyond the road, the ground";
  // Round the hairpin the road is whole: inside it, where the inner edge gathers at the bend's centre, on
  // its centre line and out to its outer edge.
  for (glm::vec3 p : {glm::vec3(1, 0, 0.1f), glm::vec3(0.9f, 0, -0.1f), glm::vec3(1.2f, 0, 0), glm::vec3(1.45f, 0, 0),
                      glm::vec3(1, 0, 0.45f)}) {
    EXPECT_TRUE(OfHue(frame.At(Project(list, p)), 0)) << "at " << p.x << ", " << p.z;
  }
  EXPECT_TRUE(OfHue(frame.At(Project(list, {1.6f, 0.0f, 0.0f})), 1)) << "the hairpin stays within its width";
}

TEST_F(GlRendererTest, OutlinesLieUnderTheLettersOfEveryTextBesideThem) {
  // Two words set close, the second's outline reaching over the first's last letter.
  DrawList list = Scene();
  const glm::vec4 fill{1.0f, 0.85f, 0.1f, 1.0f};
  auto word = [&](const char* text, float left) {
    UiTextItem item;
    item.text = text;
    item.fontSize = 120;
    item.colour = fill;
    item.outline = true;
    item.horizontal = DrawAlign::Start;
    SetRectCorners(item.corners, {left, 200}, {left + 200, 340});
    list.ui.push_back(UiItem::Text(item));
  };
  word("I", 40);
  const Frame alone = Render(list);
  int letter = 0;  // the first "I": the rightmost column of its fill
  for (int x = 40; x < 240; ++x)
    if (Near(alone.At(x, 270), fill, 0.05f)) letter = x;
  ASSERT_GT(letter, 40);
  word("I", float(letter) - 4.0f);  // the second word's fill starts just right of the first's
  const Frame both = Render(list);
  for (int x = letter - 3; x <= letter; ++x) {
    EXPECT_TRUE(Near(both.At(x, 270), fill, 0.05f)) << "column " << x << " of the first letter";
  }

  // The same for world texts rising side by side.
  list = Scene();
  list.worldTexts.push_back({"I", {-0.3f, 0.0f, 0.0f}, 1.0f, fill, true});
  const Frame one = Render(list);
  const glm::ivec2 centre = Project(list, {-0.3f, 0.0f, 0.0f});
  int edge = centre.x;
  while (edge < kSize.x - 1 && Near(one.At(edge + 1, centre.y), fill, 0.05f)) ++edge;
  list.worldTexts.push_back({"I", {-0.3f + 0.12f, 0.0f, 0.0f}, 1.0f, fill, true});
  EXPECT_TRUE(Near(Render(list).At(edge, centre.y), fill, 0.05f));
}

// A text's outline takes the colour authored on it, not one colour for every text.
TEST_F(GlRendererTest, AnOutlineTakesItsTextsOwnColour) {
  DrawList list = Scene();
  UiTextItem item;
  item.text = "I";
  item.fontSize = 160;
  item.colour = glm::vec4(1.0f);
  item.outline = true;
  item.outlineColour = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
  SetRectCorners(item.corners, {60, 100}, {260, 300});
  list.ui.push_back(UiItem::Text(item));
  const Frame frame = Render(list);
  int red = 0;
  for (int x = 60; x < 260; ++x)
    for (int y = 100; y < 300; y += 4) red += Near(frame.At(x, y), glm::vec4(1, 0, 0, 1), 0.15f);
  EXPECT_GT(red, 20) << "the outline is drawn in the text's red";
}

TEST_F(GlRendererTest, UnknownSpriteDrawsWhiteAndIsReportedOnce) {
  DrawList list = Scene();
  AddImage(list, {100, 100}, {200, 200}, "no-such-sprite", glm::vec4(1));
  Render(list);
  Frame frame = Render(list);
  EXPECT_TRUE(Shows(frame, {150, 150}, glm::vec4(1)));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("no-such-sprite"), std::string::npos);
}

TEST_F(GlRendererTest, SameFrameRendersOnOpenGlEs3) {
  std::string error;
  auto es = GlContext::CreateOffscreen(kSize, 4, error, GlContext::Api::EsOnly);
  ASSERT_NE(es, nullptr) << error;
  EXPECT_TRUE(es->Gles());
  auto renderer = GlRenderer::Create(BOTYARD_CONTENT_DIR, {}, error);
  ASSERT_NE(renderer, nullptr) << error;  // the shaders compile as GLSL ES 3.00
  DrawList list = Scene();
  list.meshes.push_back({PrimitiveKind::Sphere, glm::mat4(1.0f), kRed, false});
  AddImage(list, {40, 20}, {280, 80}, "circle", kGreen, DrawFill::Radial360, 0.5f);
  DrawLine rope;
  rope.points = {{-1, 1, 0}, {1, 1, 0}};
  list.lines.push_back(rope);
  Frame frame = Render(*es, *renderer, list);
  EXPECT_TRUE(OfHue(frame.At(Project(list, glm::vec3(0.0f))), 0));
  EXPECT_TRUE(Shows(frame, {130, 50}, kGreen));       // clockwise from the bottom: the left half
  EXPECT_TRUE(Shows(frame, {190, 50}, kBackground));
  renderer.reset();
  es.reset();
}

// A plane is lit per vertex on a grid; the top of a flat box is lit per pixel. Where both cover the ground,
// with the highlight in view, they must look the same.
TEST_F(GlRendererTest, AGroundPlaneLooksAsIfLitPerPixelHighlightIncluded) {
  DrawList list = Scene();
  list.light.direction = {0.0f, -1.0f, 2.0f};  // mirrored by the ground into the camera at (0, 0, 1)
  const glm::vec4 grey{0.6f, 0.6f, 0.6f, 1.0f};
  DrawList plane = list, box = list;
  plane.meshes.push_back({PrimitiveKind::Plane, glm::scale(glm::mat4(1.0f), glm::vec3(0.3f)), grey, false});
  box.meshes.push_back({PrimitiveKind::Box, glm::scale(glm::mat4(1.0f), glm::vec3(3.0f, 1e-4f, 3.0f)), grey, false});
  const Frame vertexLit = Render(plane), pixelLit = Render(box);
  const glm::ivec2 highlight = Project(list, {0, 0, 1});
  EXPECT_GT(vertexLit.At(highlight).x, vertexLit.At(Project(list, {1.2f, 0, -1.2f})).x + 0.05f);  // in view
  int compared = 0;
  for (float x = -1.4f; x <= 1.4f; x += 0.2f) {
    for (float z = -1.4f; z <= 1.4f; z += 0.2f) {
      const glm::ivec2 at = Project(list, {x, 0, z});
      if (at.x < 0 || at.y < 0 || at.x >= kSize.x || at.y >= kSize.y) continue;
      EXPECT_TRUE(Near(vertexLit.At(at), pixelLit.At(at), 3.0f / 255.0f))
          << "at (" << x << ", " << z << "): " << vertexLit.At(at).x << " against " << pixelLit.At(at).x;
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

// The UI reads a texture the cheap way (its base level where it is not shrunk, texel by texel where a text sits
// on whole pixels) only where that gives the very pixels of the texture's own filtering: a HUD of images
// grown, at their size and shrunk a little or a lot, sliced panels and texts upright and turned.
TEST_F(GlRendererTest, CheapTextureReadsShowTheSamePixels) {
  DrawList list = Scene();
  const glm::vec4 tint{0.9f, 0.7f, 0.3f, 1.0f};
  const char* sprites[] = {"circle", "star", "coin", "ring", "panel", "button", "bar"};
  const float sides[] = {20, 50, 90, 110, 128, 160, 300};
  float y = 0;
  for (size_t i = 0; i < std::size(sides); ++i) {
    AddImage(list, {10.0f * float(i % 3), y}, {10.0f * float(i % 3) + sides[i], y + 0.6f * sides[i]},
             sprites[i % std::size(sprites)], tint);
    y += 0.35f * sides[i];
  }
  AddImage(list, {150, 20}, {300, 70}, "bar", tint, DrawFill::Horizontal, 0.6f);
  UiImageItem panel;
  SetRectCorners(panel.corners, {160, 300}, {310, 470});
  panel.sprite = "panel";
  panel.colour = glm::vec4(0.2f, 0.3f, 0.5f, 0.85f);
  panel.sliced = true;
  list.ui.push_back(UiItem::Image(panel));
  for (int turned = 0; turned < 2; ++turned) {
    UiTextItem text;
    text.text = "Level 7";
    text.fontSize = 30;
    text.outline = true;
    SetRectCorners(text.corners, {170, 320.0f + 60.0f * float(turned)}, {300, 370.0f + 60.0f * float(turned)});
    if (turned) {
      for (glm::vec2& corner : text.corners) corner = glm::vec2(corner.x + 0.1f * corner.y, corner.y - 0.1f * corner.x);
    }
    list.ui.push_back(UiItem::Text(text));
  }
  const Frame cheap = Render(list);
  EXPECT_GT(renderer_->LastFrame().cheapReads, 4);
  renderer_->SetCheapReads(false);
  const Frame own = Render(list);
  renderer_->SetCheapReads(true);
  EXPECT_EQ(renderer_->LastFrame().cheapReads, 0);
  ASSERT_EQ(cheap.rgba.size(), own.rgba.size());
  int differing = 0, largest = 0;
  for (size_t i = 0; i < cheap.rgba.size(); ++i) {
    const int gap = std::abs(int(cheap.rgba[i]) - int(own.rgba[i]));
    differing += gap != 0;
    largest = std::max(largest, gap);
  }
  EXPECT_EQ(differing, 0) << "largest difference " << largest;
}

TEST(GlContextTest, SoftwareRasterisersAreToldApartByTheirRendererName) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(GlContext::IsSoftwareRasteriser(name), software) << name;
}

TEST_F(GlRendererTest, MultisamplesOnlyWhereTheRendererIsARealGpu) {
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  if (GlContext::IsSoftwareRasteriser(renderer)) {
    EXPECT_EQ(context_->Samples(), 0) << renderer;
  } else if (most > 1) {
    EXPECT_GT(context_->Samples(), 1) << renderer;
  }
}

TEST_F(GlRendererTest, OffscreenFramebufferFollowsAResize) {
  std::string error;
  ASSERT_TRUE(context_->Resize({200, 100}, error)) << error;
  DrawList list = Scene();
  list.camera.viewportSize = {200, 100};
  AddImage(list, {150, 0}, {200, 100}, "white", kGreen);
  Frame frame = Render(list);
  EXPECT_EQ(frame.size, glm::ivec2(200, 100));
  EXPECT_TRUE(Shows(frame, {175, 50}, kGreen));
  EXPECT_TRUE(Shows(frame, {100, 50}, kBackground));
  EXPECT_FALSE(context_->Resize({0, 10}, error));
  ASSERT_TRUE(context_->Resize(kSize, error)) << error;
}

}  // namespace
}  // namespace botyard

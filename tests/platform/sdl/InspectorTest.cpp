// The inspector as an author drives it: F1 only where it was asked for, picks in the play field by a ray
// against bounds, pause and single frames, and field edits typed into its panel going through the codecs.
#include "platform/sdl/Inspector.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/ContentExport.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/path/Path.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/Harness.h"

namespace botyard {
namespace {

constexpr glm::ivec2 kFrame{1080, 1920};

SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  return e;
}

class InspectorTest : public ::testing::Test {
 protected:
  InspectorTest() {
    // A camera that leaves world and clip space alike: a pixel's ray runs along +z through (x, y).
    camera_.viewportSize = kFrame;
    Box("Far", {0.5f, 0.5f, 0.6f});
    Box("Near", {0.5f, 0.5f, -0.3f});
    SceneObject* road = Engine::CreateObject("Road", Engine::CreateObject("Level"));
    path_ = road->AddComponent<Path>();
    path_->points = {{-0.5f, -0.5f, 0.0f}, {-0.4f, -0.5f, 0.0f}};
    path_->drawWidth = 0.1f;
  }
  static void Box(const char* name, glm::vec3 at) {
    SceneObject* o = Engine::CreateObject(name);
    o->transform.SetPosition(at);
    o->transform.localScale = glm::vec3(0.2f);
    o->AddComponent<MeshRenderer>();
  }
  // The pixel of a point of the frame's clip space.
  static glm::vec2 Pixel(glm::vec2 clip) { return (clip + 1.0f) * 0.5f * glm::vec2(kFrame); }
  bool Press(Inspector& inspector, const SDL_Event& e) {
    const bool taken = inspector.Handle(e, kFrame, kFrame);
    DrawList frame;
    frame.camera = camera_;
    inspector.Draw(engine_, kFrame, frame);  // the panel is rebuilt every frame
    return taken;
  }

  Engine engine_;
  DrawCamera camera_;
  Path* path_ = nullptr;
};

TEST_F(InspectorTest, F1OpensItOnlyWhereItWasAskedFor) {
  Inspector player(false);
  EXPECT_FALSE(Press(player, Key(SDLK_F1)));
  EXPECT_FALSE(player.IsOpen());
  EXPECT_FALSE(Press(player, Key(SDLK_p))) << "closed, it takes no key";

  Inspector author(true);
  EXPECT_TRUE(Press(author, Key(SDLK_F1)));
  EXPECT_TRUE(author.IsOpen());
  EXPECT_FALSE(Press(author, Key(SDLK_ESCAPE))) << "Escape still ends the game";
  EXPECT_TRUE(Press(author, Key(SDLK_F1)));
  EXPECT_FALSE(author.IsOpen());
}

TEST_F(InspectorTest, AClickPicksTheNearestObjectUnderThePointer) {
  Inspector inspector(true);
  inspector.OpenOn("");
  const struct {
    glm::vec2 clip;
    const char* picked;
  } cases[] = {
      {{0.5f, 0.5f}, "Near"},     // in front of Far on the same ray
      {{0.58f, 0.42f}, "Near"},   // inside the edge of its box
      {{-0.45f, -0.5f}, "Road"},  // on the road between its points
      {{0.0f, 0.9f}, "Road"},     // nothing there: the pick stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked);
    inspector.PickAt(engine_, Pixel(c.clip), camera_);
    ASSERT_NE(inspector.Picked(), nullptr);
    EXPECT_EQ(inspector.Picked()->name, c.picked);
  }
  // In the window: a left click beside the panel, a right click anywhere (here over the panel).
  Press(inspector, Key(SDLK_UNKNOWN));  // a frame drawn: the panel and the camera are known
  const struct {
    Uint8 button;
    glm::vec2 clip;
    const char* picked;
  } clicks[] = {{SDL_BUTTON_LEFT, {0.5f, 0.5f}, "Near"}, {SDL_BUTTON_RIGHT, {-0.45f, -0.5f}, "Road"}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.picked);
    inspector.Pick(nullptr);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = c.button;
    const glm::vec2 at = Pixel(c.clip);
    e.button.x = int(at.x);
    e.button.y = kFrame.y - int(at.y);  // the window's rows run down
    EXPECT_TRUE(Press(inspector, e));
    ASSERT_NE(inspector.Picked(), nullptr);
    EXPECT_EQ(inspector.Picked()->name, c.picked);
  }
}

TEST_F(InspectorTest, PausedTheGameRunsOnlyTheFramesStepped) {
  Inspector inspector(true);
  Press(inspector, Key(SDLK_F1));
  EXPECT_TRUE(inspector.TakeFrame());
  Press(inspector, Key(SDLK_p));
  EXPECT_FALSE(inspector.TakeFrame());
  Press(inspector, Key(SDLK_n));
  EXPECT_TRUE(inspector.TakeFrame());
  EXPECT_FALSE(inspector.TakeFrame()) << "one frame per step";
  Press(inspector, Key(SDLK_F1));
  EXPECT_TRUE(inspector.TakeFrame()) << "closed, it holds nothing back";
}

TEST_F(InspectorTest, AFieldTypedIntoThePanelIsSetThroughItsCodecAndExported) {
  test::TestFolder data("inspector");
  std::string error;
  ASSERT_TRUE(DataFolder::Set(data.Path().string(), &error)) << error;
  Inspector inspector(true);
  inspector.OpenOn("Level/Road");
  Press(inspector, Key(SDLK_UNKNOWN));
  ASSERT_EQ(inspector.Picked(), path_->gameObject());

  // points, closed, drawWidth: the third authored field.
  for (int i = 0; i < 3; ++i) Press(inspector, Key(SDLK_TAB));
  auto type = [&](const char* text) {
    Press(inspector, Key(SDLK_RETURN));
    for (int i = 0; i < 12; ++i) Press(inspector, Key(SDLK_BACKSPACE));
    Press(inspector, Text(text));
    EXPECT_TRUE(Press(inspector, Key(SDLK_RETURN)));
  };
  type("2.5");
  EXPECT_FLOAT_EQ(path_->drawWidth, 2.5f);
  type("wide");
  EXPECT_FLOAT_EQ(path_->drawWidth, 2.5f) << "refused by the codec";
  EXPECT_TRUE(Press(inspector, Key(SDLK_ESCAPE))) << "Escape leaves the edit, not the game";
  EXPECT_TRUE(inspector.IsOpen());

  const std::string object = inspector.Export(false), level = inspector.Export(true);
  EXPECT_EQ(object, data.Path().string() + "/exports/Road.json");
  EXPECT_EQ(level, data.Path().string() + "/exports/Level.json");
  std::ifstream in(level);
  EXPECT_EQ(nlohmann::json::parse(in), ContentExport::Object(*path_->gameObject()->Parent()));
  DataFolder::Clear();
}

}  // namespace
}  // namespace botyard

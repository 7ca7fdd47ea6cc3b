// Skins on the play field: the hook, its claws' shape, the launcher's and tiles' trim, the rope, the
// factory's frame and the robots' antennae follow the pick at once, on the skins cards each card shows its
// own skin, and a skin file written before these looks existed still reads, as the classic look.
#include <map>
#include <memory>
#include <string>

#include <glm/gtx/string_cast.hpp>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "chests/SkinLook.h"
#include "chests/SkinManager.h"
#include "platform/core/LoadContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rope/Rope.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiImage.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

// Scene paths for the pieces ExpectField checks on the rig and the factory. They have to match the
// object names in the scene: when one no longer resolves, Mesh fails the test and prints the path.
constexpr const char* kHook = "HolderPlayer/Rig/Hook/Model/Shaft";
constexpr const char* kClaw = "HolderPlayer/Rig/Hook/Model/Claws/ClawLeft";
constexpr const char* kClawTip = "HolderPlayer/Rig/Hook/Model/Claws/TipRight";
constexpr const char* kLauncher = "HolderPlayer/Rig/Launcher/Base";
constexpr const char* kRope = "HolderPlayer/Rig/Rope";
constexpr const char* kFrame = "Factory/Body/BackWall";
constexpr const char* kFrameBand = "Factory/Body/Stripe";
constexpr const char* kTileRim = "Factory/Grabber/Tile_0_0/Rim";

// What one piece looks like now: its materials and mesh, or its rope's colour, or its image.
struct Look {
  std::vector<Material> materials;
  // Stays empty for an object without a MeshRenderer, so such a piece never compares equal to one
  // that has a mesh.
  std::optional<Primitive> mesh;
  std::optional<glm::vec4> colour;
  std::string sprite;
  // Compares member by member with no tolerance, so a colour that is off by the smallest step
  // counts as a different look.
  bool operator==(const Look&) const = default;
};

// Reads whichever of the three components the object carries and leaves the other members at their
// defaults. The object must exist, as the pointer is used unchecked.
Look LookOf(const SceneObject* o) {
  Look look;
  if (const MeshRenderer* m = o->GetComponent<MeshRenderer>()) {
    look.materials = m->materials;
    look.mesh = m->mesh;
  }
  if (const Rope* r = o->GetComponent<Rope>()) look.colour = r->color;
  // Read after the rope, so on an object with both components the image's colour is the one kept.
  if (const UiImage* i = o->GetComponent<UiImage>()) {
    look.colour = i->color;
    look.sprite = i->sprite;
  }
  return look;
}

const MeshRenderer& Mesh(const std::string& path) {
  // Static because the function returns a reference: the fallback has to outlive the call.
  static const MeshRenderer none;
  const SceneObject* o = HarnessTest::At(path);
  EXPECT_NE(o, nullptr) << path;
  const MeshRenderer* m = o ? o->GetComponent<MeshRenderer>() : nullptr;
  return m ? *m : none;
}

class SkinLookTest : public ScreensTest {
 protected:
  void LoadGame() {
    Load("game");
    Frames(2);
    ASSERT_NE(SkinManager::Instance(), nullptr);
    // One bit per skin, bits 0 to 3, so all four are owned. ChangeSkin refuses a skin whose bit is
    // clear, and the tests below pick each of them.
    Settings::SetInt(SkinManager::kSkinOwnedKey, 0b1111);
  }
  static SkinManager* Skins() { return SkinManager::Instance(); }

  // A robot of the level's kind, cloned into the scene and past its first frame.
  SceneObject* Robot(const std::string& name) {
    SceneObject* robot = CloneTemplate(name);
    Frames(1);
    return robot;
  }

  // The pick shows on the rig, the factory and a robot's antenna.
  static void ExpectField(const SkinData& skin, const SceneObject* robot) {
    EXPECT_EQ(Mesh(kHook).materials.front(), skin.hook);
    EXPECT_EQ(Mesh(kClaw).materials.front(), skin.hookAccent);
    EXPECT_EQ(Mesh(kClaw).mesh, Primitive::Box) << "the claw keeps its authored shape; its tip takes the skin's";
    EXPECT_EQ(Mesh(kClawTip).materials.front(), skin.hookAccent);
    EXPECT_EQ(Mesh(kClawTip).mesh, skin.hookClaw);
    EXPECT_EQ(Mesh(kLauncher).materials.front(), skin.trim);
    EXPECT_EQ(At(kRope)->GetComponent<Rope>()->color, skin.rope);
    EXPECT_EQ(Mesh(kFrame).materials.front(), skin.frame);
    EXPECT_EQ(Mesh(kFrameBand).materials.front(), skin.frameAccent);
    EXPECT_EQ(Mesh(kTileRim).materials.front(), skin.trim);
    // Looked up under the given robot, not by a scene path, so the same check serves a robot
    // cloned before the pick and one cloned after it.
    const MeshRenderer* tip = robot->FindChild("Model/AntennaTip")->GetComponent<MeshRenderer>();
    EXPECT_EQ(tip->materials.front(), skin.antenna);
    EXPECT_EQ(tip->mesh, skin.antennaTip);
  }
};

TEST_F(SkinLookTest, APickRestylesTheRigTheFrameAndTheAntennaeAtOnceAndAtTheNextLevelStart) {
  LoadGame();
  SceneObject* early = Robot("RobotRed");
  // Copied by value before the first pick, to have a colour that no later restyling can touch.
  const glm::vec4 body = early->FindChild("Model/Body")->GetComponent<MeshRenderer>()->materials.front().color;
  // A new game starts on skin 0, so beginning with 1 makes the first pick a real change, and
  // ending with 0 shows that the classic look comes back.
  for (int pick : {1, 2, 3, 0}) {
    SCOPED_TRACE(pick);
    Skins()->ChangeSkin(pick);
    const SkinData& skin = *Skins()->At(pick);
    // No frame runs between ChangeSkin and this check, so a restyle put off until the next update
    // would fail here.
    ExpectField(skin, early);
    // Robots cloned later take it before their first frame.
    ExpectField(skin, Robot("RobotGreen"));
    EXPECT_EQ(early->FindChild("Model/Body")->GetComponent<MeshRenderer>()->materials.front().color, body)
        << "a robot's colour is never the skin's";
  }
  // The loop ended on skin 0. Picking 3 before the replay tells a kept selection from one that
  // fell back to the first skin.
  Skins()->ChangeSkin(3);
  Game()->Replay();
  Frames(2);
  ExpectField(*Skins()->At(3), Robot("RobotYellow"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SkinLookTest, EachSkinsCardPicturesItsOwnSkinWhateverIsInUse) {
  LoadGame();
  At("Canvas/SkinsPanel")->SetActive(true);
  Frames(2);
  const auto preview = [](int card, const std::string& piece) {
    return LookOf(At("Canvas/SkinsPanel/Sheet/Cards/Card" + std::to_string(card) + "/Preview/" + piece));
  };
  // Looks of each card's pieces, by card index, as recorded while skin 0 is in use.
  std::map<int, std::vector<Look>> shown;
  // The order matters: the pass for 0 fills the map and the pass for 2 compares with it. Cards 0
  // and 2 are each seen both in use and not in use.
  for (int pick : {0, 2}) {
    Skins()->ChangeSkin(pick);
    Frames(1);
    for (int card = 0; card < 4; ++card) {
      const SkinData& skin = *Skins()->At(card);
      SCOPED_TRACE(skin.skinName);
      EXPECT_EQ(preview(card, "TipLeft").sprite, SkinLook::ShapeSprite(skin.hookClaw));
      EXPECT_EQ(preview(card, "AntennaTip").sprite, SkinLook::ShapeSprite(skin.antennaTip));
      EXPECT_EQ(preview(card, "Rope").colour, skin.rope);
      std::vector<Look> looks;
      // The looks are compared by position, so both passes must collect the pieces in the same
      // order.
      for (const char* piece : {"Shaft", "ClawLeft", "TipLeft", "Launcher", "Rope", "Wall", "Band", "AntennaTip"})
        looks.push_back(preview(card, piece));
      if (pick == 0) shown[card] = looks;
      else EXPECT_EQ(looks, shown[card]) << "a card's picture does not follow the pick";
    }
  }
  // Skins tell apart on their cards: no two pictures of the hook and the frame are alike.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_NE(shown[a], shown[b]) << a << " and " << b;
}

TEST_F(SkinLookTest, ASkinFileWithoutTheFieldLooksReadsAsTheClassicLookTheFieldIsAuthoredIn) {
  // A skin as it was written when skins restyled the play control and the coin alone.
  const nlohmann::json old = nlohmann::json::parse(R"({"skinName": "Old", "playButton": "playClassic",
      "replayButton": "playClassic", "coin": "coinClassic", "playButtonColor": [1, 1, 1, 1]})");
  auto skin = std::make_shared<SkinData>();
  LoadContext ctx(nullptr, "data/skins/Old.json");
  // Keys missing from the JSON leave the defaults of SkinData in place and are not counted as
  // errors. Those defaults therefore have to equal the authored look.
  FieldCodec<SkinData>::Read(*skin, old, ctx);
  EXPECT_EQ(ctx.ErrorCount(), 0);

  // The rig, the factory and a robot as authored, in a scene without skins.
  StartEngine();
  Load("test_render");
  CloneTemplate("Rig");
  CloneTemplate("Factory");
  CloneTemplate("RobotGreen");
  Frames(1);
  std::map<std::string, Look> authored;
  // The argument includes inactive objects, so hidden pieces are recorded as well.
  for (SkinLook* look : Engine::FindObjectsOfType<SkinLook>(true))
    authored[look->gameObject()->Path()] = LookOf(look->gameObject());
  // Guards against an empty pass: with no SkinLook found, the comparison loop below would check
  // nothing and succeed.
  ASSERT_GE(authored.size(), 10u);

  SceneObject* holder = Engine::CreateObject("Skins");
  // Inactive while the manager is added and given its list, so that it already holds the old skin
  // when it starts.
  holder->SetActive(false);
  holder->AddComponent<SkinManager>()->skins = {Asset<SkinData>("Old", skin)};
  holder->SetActive(true);
  Frames(1);
  for (SkinLook* look : Engine::FindObjectsOfType<SkinLook>(true)) {
    const std::string path = look->gameObject()->Path();
    // A path that was not recorded gives a blank Look here, so a piece that moved or was renamed
    // shows up as a difference.
    EXPECT_EQ(LookOf(look->gameObject()), authored[path]) << path << " changed under a skin of the old form";
  }
}

TEST_F(SkinLookTest, EveryShippedSkinNamesLooksThatExist) {
  LoadGame();
  const SpriteLibrary& sprites = UiImage::Sprites();
  // Each channel must lie in 0 to 1 and alpha must be above 0: (1, 1, 1, 0) is in range but fails
  // as fully transparent.
  const auto visible = [](const glm::vec4& c) {
    return glm::all(glm::greaterThanEqual(c, glm::vec4(0.0f))) && glm::all(glm::lessThanEqual(c, glm::vec4(1.0f))) &&
           c.w > 0.0f;
  };
  ASSERT_EQ(Skins()->Count(), 4);
  for (int i = 0; i < Skins()->Count(); ++i) {
    const SkinData& skin = *Skins()->At(i);
    SCOPED_TRACE(skin.skinName);
    for (const std::string& sprite : {skin.playButton, skin.coin, SkinLook::ShapeSprite(skin.hookClaw),
                                      SkinLook::ShapeSprite(skin.antennaTip)})
      EXPECT_TRUE(sprites.Contains(sprite)) << sprite;
    // The reader reports a Plane given as a tip shape, so a shipped skin must not end up with one.
    for (Primitive shape : {skin.hookClaw, skin.antennaTip}) EXPECT_NE(shape, Primitive::Plane);
    for (const Material& m : {skin.hook, skin.hookAccent, skin.trim, skin.frame, skin.frameAccent, skin.antenna}) {
      EXPECT_TRUE(visible(m.color)) << glm::to_string(m.color);
      // Emission is only checked from below; values above 1 are allowed.
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(m.emission, glm::vec3(0.0f))));
    }
    EXPECT_TRUE(visible(skin.rope));
  }
}

TEST_F(SkinLookTest, APlaneAsATipShapeIsReportedAndTheClassicShapeServes) {
  // One bad and one good shape in the same file, to show that the error stays with its own field.
  const nlohmann::json flat = {{"skinName", "Flat"}, {"hookClaw", "Plane"}, {"antennaTip", "Cone"}};
  SkinData skin;
  LoadContext ctx(nullptr, "data/skins/Flat.json");
  FieldCodec<SkinData>::Read(skin, flat, ctx);
  EXPECT_EQ(ctx.ErrorCount(), 1);
  // Compared with a fresh SkinData rather than a named shape, so the test still holds if the
  // default claw changes.
  EXPECT_EQ(skin.hookClaw, SkinData{}.hookClaw);
  EXPECT_EQ(skin.antennaTip, Primitive::Cone);
}

}  // namespace
}  // namespace botyard::test

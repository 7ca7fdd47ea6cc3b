// Content: scenes and templates through the type table, references by path, errors reported and skipped.
#include <filesystem>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/core/Content.h"
#include "platform/core/TemplateAsset.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

using ContentTest = EngineTest;

// Goes through the top-level objects only and returns the first whose name matches, still owned by
// the engine. The result is null when no root has the name, so a test either asserts on it or
// relies on its scene having that root.
SceneObject* Root(Engine& e, const std::string& name) {
  for (auto& r : e.Roots())
    if (r->name == name) return r.get();
  return nullptr;
}

TEST_F(ContentTest, ASceneResolvesPathsFromItsRootsAndFromTemplateRoots) {
  // True means only that the scene was loaded, not that it was free of errors: the "broken" scene
  // further down also returns true, with twelve errors logged. That is why the error list is
  // checked separately.
  ASSERT_TRUE(engine->LoadSceneNow("arena"));
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  SceneObject* ground = Root(*engine, "Ground");
  SceneObject* board = Root(*engine, "Board");
  SceneObject* shelf = Root(*engine, "Shelf");
  ASSERT_TRUE(ground && board && shelf);
  Probe* g = ground->GetComponent<Probe>();
  // The same kind of path fills both sorts of reference: an object field gets the object itself, a
  // component field gets the Probe found on that object.
  EXPECT_EQ(g->target.Get(), board->FindChild("Cell"));
  EXPECT_EQ(g->peer.Get(), board->GetComponent<Probe>());
  // A disabled component can still be referred to: the ground's peer above is this very Probe.
  EXPECT_FALSE(board->GetComponent<Probe>()->enabled());

  // An instance may point at a scene object that is built after it.
  Probe* pointer = Root(*engine, "EarlyPointer")->GetComponent<Probe>();
  EXPECT_EQ(pointer->target.Get(), Engine::Find("Deep"));

  // Inside a template, paths start from its root; an instance's overrides from the enclosing template's.
  Probe* s = shelf->GetComponent<Probe>();
  // Both crates come from one template, so each has a child named "Lid". The lids are therefore
  // looked up under their own crate below, never by name alone.
  SceneObject* left = shelf->FindChild("Left");
  SceneObject* right = shelf->FindChild("Right");
  ASSERT_TRUE(left && right);
  // Asserted rather than expected, because indexing a shorter vector below would be undefined.
  ASSERT_EQ(s->targets.size(), 3u);
  EXPECT_EQ(s->targets[0].Get(), left);
  EXPECT_EQ(s->targets[1].Get(), right->FindChild("Lid"));
  // A path can also name the root it starts from, which gives the shelf itself.
  EXPECT_EQ(s->targets[2].Get(), shelf);
  EXPECT_EQ(s->spawn.Name(), "Crate");
  Probe* l = left->GetComponent<Probe>();
  EXPECT_EQ(left->GetComponents<Probe>().size(), 1u) << "a listed component overrides, it is not added";
  EXPECT_EQ(l->label, "left");
  EXPECT_EQ(l->number, 3) << "fields not overridden keep the template's values";
  // The overrides on this instance are read in the shelf's scope: they reach the sibling crate
  // "Right", which the crate template does not know of.
  EXPECT_EQ(l->target.Get(), right);
  EXPECT_EQ(l->peer.Get(), right->GetComponent<Probe>());
  // The lid's own references were written inside the crate template, so they must land in the left
  // crate and not in the right one built from the same file.
  Probe* leftLid = left->FindChild("Lid")->GetComponent<Probe>();
  EXPECT_EQ(leftLid->target.Get(), left);
  EXPECT_EQ(leftLid->peer.Get(), l);
  EXPECT_EQ(left->transform.localPosition, glm::vec3(-1, 0, 0));
  // The distance allows for rounding in the angles. It does not know that angles wrap: -270 in
  // place of 90 is the same rotation but would fail here.
  EXPECT_LT(glm::distance(left->transform.LocalEulerAngles(), glm::vec3(0, 90, 0)), 1e-3f);
  EXPECT_EQ(left->tag, "box");
}

// The fixture clears the probe log before the test body runs, so the lines seen here come from
// this load alone.
TEST_F(ContentTest, LoadingRunsOnCreateAndOnEnableOfActiveObjectsOnly) {
  ASSERT_TRUE(engine->LoadSceneNow("arena"));
  // The shelf's right crate is authored inactive: nothing of it has run.
  EXPECT_TRUE(ProbeLog::With("crate.").empty());
  // Exactly one call of each, in this order. The lines begin with "left." because the label
  // override is in place before OnCreate; a later override would have logged the first call under
  // the template's "crate.".
  EXPECT_THAT(ProbeLog::With("left."), ElementsAre("left.OnCreate", "left.OnEnable"));
  // The board is active but its Probe is disabled, so the component is created and never enabled.
  EXPECT_THAT(ProbeLog::With("board."), ElementsAre("board.OnCreate"));
  // Find passes over inactive objects, while FindChild in the test above does return this same
  // crate.
  EXPECT_FALSE(Engine::Find("Right"));
}

TEST_F(ContentTest, FieldsOfEveryKindAreRead) {
  ASSERT_TRUE(engine->LoadSceneNow("empty"));
  Template crate = engine->GetContent().FindTemplate("Crate");
  SceneObject* o = Engine::Clone(crate);
  Probe* p = o->GetComponent<Probe>();
  EXPECT_EQ(p->number, 3);
  // The enumeration was read from its name here; the "Stack" template below gives one as a number.
  EXPECT_EQ(p->mood, ProbeMood::Busy);
  EXPECT_EQ(p->offset, glm::vec3(0.5f, 0, 0));
  EXPECT_EQ(p->tint, glm::vec4(1, 0, 0, 1));
  EXPECT_THAT(p->numbers, ElementsAre(1, 2, 3));
  EXPECT_FLOAT_EQ(p->speed, 1.5f) << "unlisted fields keep the constructor's default";
  // The field table writes values back for traces and watches.
  const FieldInfo* mood = p->Type()->FindField("mood");
  const FieldInfo* target = p->Type()->FindField("target");
  ASSERT_TRUE(mood && target);
  // An enumeration is written back as its name, not as its number.
  EXPECT_EQ(mood->write(p), "Busy");
  // A reference is written as a path from the scene's roots, so it begins with the copy's own
  // name, although paths inside the template leave the root out.
  EXPECT_EQ(target->write(p), "Crate/Lid");
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ContentTest, ATemplateRootThatIsAnInstanceOverridesAndAddsInItsOwnScope) {
  ASSERT_TRUE(engine->LoadSceneNow("empty"));
  // The root of "Stack" is itself a crate instance, so one object carries the crate's components
  // and children together with what "Stack" adds.
  SceneObject* o = Engine::Clone(engine->GetContent().FindTemplate("Stack"));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name, "Stack");
  Probe* p = o->GetComponent<Probe>();
  // The crate's own value is 3, as the test above shows, so 7 comes from the override.
  EXPECT_EQ(p->number, 7);
  EXPECT_EQ(p->mood, ProbeMood::Angry) << "enumerations by number too";
  // "Top" was added by "Stack" and sits beside the crate's "Lid" under the same root, so the
  // override's path finds it from there.
  EXPECT_EQ(p->target.Get(), o->FindChild("Top"));
  EXPECT_EQ(p->peer.Get(), o->FindChild("Lid")->GetComponent<Probe>()) << "the inner template's own reference";
  EXPECT_NE(o->GetComponent<UpdateCounter>(), nullptr);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ContentTest, CloneBuildsRunsCreationParentsFirstAndPlacesTheCopy) {
  ASSERT_TRUE(engine->LoadSceneNow("empty"));
  Template crate = engine->GetContent().FindTemplate("Crate");
  SceneObject* parent = Engine::CreateObject("parent");
  // The offset of 100 keeps world and local positions apart: a mix-up of the two shows as an error
  // of 100 in x.
  parent->transform.localPosition = {100, 0, 0};
  // Drops whatever was logged earlier, so that the next check sees only the calls made by this one
  // clone.
  ProbeLog::Clear();
  SceneObject* a = Engine::Clone(crate, {5, 6, 7}, Transform::FromEuler({0, 0, 0}), parent);
  // The parent is both created and enabled before its child is created. It is not a pass of
  // OnCreate over the whole tree followed by a pass of OnEnable.
  EXPECT_THAT(ProbeLog::Lines(), ElementsAre("crate.OnCreate", "crate.OnEnable", "lid.OnCreate", "lid.OnEnable"));
  EXPECT_EQ(a->Parent(), parent);
  // To stand at x = 5 under a parent at x = 100, the copy needs a local x of -95.
  EXPECT_LT(glm::distance(a->transform.Position(), glm::vec3(5, 6, 7)), 1e-5f) << "a world position";
  SceneObject* b = Engine::Clone(crate, parent);
  // With no position given, the template's own (1, 2, 3) counts from the parent: 100 + 1 = 101 in
  // x, with y and z unchanged.
  EXPECT_LT(glm::distance(b->transform.Position(), glm::vec3(101, 2, 3)), 1e-5f) << "the template's pose, local";
  // Placed at a point with the template's own rotation, before its creation steps run.
  SceneObject* c = Engine::Clone(crate, glm::vec3(-4, 0, 9));
  EXPECT_LT(glm::distance(c->transform.Position(), glm::vec3(-4, 0, 9)), 1e-5f);
  EXPECT_NEAR(c->transform.EulerAngles().y, 90.0f, 1e-3f);
  // Each copy's references point into itself.
  EXPECT_EQ(a->GetComponent<Probe>()->target.Get(), a->FindChild("Lid"));
  EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), b->FindChild("Lid"));
  // An empty template handle clones to null and logs an error. The count of one below also shows
  // that the three clones before it logged none.
  EXPECT_EQ(Engine::Clone(Template()), nullptr);
  EXPECT_EQ(Errors().size(), 1u);
}

// Names no file has go to the maker; what it makes clones like a file's template, and is made once.
TEST_F(ContentTest, TemplatesNoFileHasAreMadeByTheMakerAndFilesWin) {
  ASSERT_TRUE(engine->LoadSceneNow("empty"));
  Content& content = engine->GetContent();
  std::vector<std::string> asked;
  // The maker answers with a template's JSON, or with a JSON null when it has nothing under that
  // name. Each name asked for is noted, so the test can tell a lookup that reached the maker from
  // one that did not.
  content.SetTemplateMaker([&asked](const std::string& name) -> nlohmann::json {
    asked.push_back(name);
    // It would make a "Crate" too, so the check that files win is a real contest between two
    // sources.
    if (name != "Made" && name != "Crate") return nullptr;
    // In nlohmann/json a braced list of pairs that each start with a string becomes an object, and
    // other lists become arrays. The extra braces around the component and the child therefore
    // make each an array holding one object.
    return {{"name", name},
            {"components", {{{"type", "Probe"}, {"label", "made"}, {"target", "Inner"}}}},
            {"children", {{{"name", "Inner"}, {"position", {0, 2, 0}}}}}};
  });
  EXPECT_TRUE(content.HasTemplate("Made"));
  // A name that neither side has is an ordinary "no": neither this question nor the FindTemplate
  // below logs an error, as the last check of the test shows.
  EXPECT_FALSE(content.HasTemplate("Unmade"));
  SceneObject* clone = Engine::Clone(content.FindTemplate("Made"), glm::vec3(1, 0, 0));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetComponent<Probe>()->label, "made");
  EXPECT_EQ(clone->GetComponent<Probe>()->target.Get(), clone->FindChild("Inner"));
  // A made template has no path, so "made:" and its name stand where the file would be named.
  EXPECT_EQ(content.FindTemplate("Made").Asset()->file, "made:Made");
  EXPECT_FALSE(content.FindTemplate("Unmade"));

  // Forgets the questions of the first half, so that the final check covers just the two lookups
  // that follow.
  asked.clear();
  EXPECT_NE(content.FindTemplate("Crate").Asset()->file.find("Crate.json"), std::string::npos) << "files win";
  EXPECT_TRUE(content.FindTemplate("Made"));
  EXPECT_THAT(asked, ::testing::IsEmpty()) << "the file's template, and the one made already, are not asked for";
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ContentTest, ErrorsAreReportedWithFileAndPlaceAndSkipped) {
  ASSERT_TRUE(engine->LoadSceneNow("broken"));
  const std::string f = "content: [scenes/broken.json] ";
  // The match is exact in content but free in order: an error too many or too few fails the test.
  // Each place reads object, component, field, as in "Bad.Probe.number".
  EXPECT_THAT(Errors(), UnorderedElementsAre(
                            f + "Bad: unknown key \"colour\"", f + "Bad.NoSuchComponent: unknown component type",
                            f + "Bad.Probe: unknown field \"nonsense\"",
                            f + "Bad.Probe.number: expected an integer",
                            f + "Bad.Probe.offset: expected an array of 3 numbers",
                            f + "Bad.Probe.mood: unknown value \"Sleepy\" (one of Calm, Busy, Angry)",
                            f + "Bad.Probe.spawn: no template named \"NoSuchTemplate\"",
                            f + "Bad: a component needs a \"type\"", f + "no template named \"NoSuchTemplate\"",
                            f + "an object node must be a JSON object",
                            f + "Bad.Probe.target: no object at path \"Nowhere/At/All\"",
                            f + "Bad.Probe.peer: no object at path \"Good/Missing\""));
  // What was right still loads, and the game goes on.
  Probe* good = Root(*engine, "Good")->GetComponent<Probe>();
  EXPECT_EQ(good->number, 5);
  Probe* bad = Root(*engine, "Bad")->GetComponent<Probe>();
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->label, "bad");
  // The refused value leaves the constructor's default of 0, while the valid label next to it was
  // still taken.
  EXPECT_EQ(bad->number, 0);
  EXPECT_EQ(bad->target.Get(), nullptr);
  // Only "Good" and "Bad" become roots; the node with the unknown template and the one that is not
  // an object leave nothing behind.
  EXPECT_EQ(engine->Roots().size(), 2u);
  Frames(3);
}

// Numbers that the field cannot hold are reported and leave the field as it was: converting them would
// be undefined (a float far beyond an int, an enumeration value without a name).
TEST_F(ContentTest, NumbersThatDoNotFitTheirFieldAreReportedAndLeaveItAlone) {
  struct Case {
    const char* component;  // the Probe entry of a one-object node
    const char* error;      // "" when the value is taken
  };
  // The integers sit on both sides of the 32-bit limits. 18446744073709551615 is the largest
  // unsigned 64-bit value and would turn into -1 if converted carelessly. 3.0 is whole and so
  // accepted, 2.5 is not. -3.4e38 just fits a float, 1e39 does not. The moods run from 0 to 2, so
  // 3 is the first without a name.
  const Case cases[] = {
      {R"({"number": 2147483647})", ""},
      {R"({"number": -2147483648})", ""},
      {R"({"number": 3.0})", ""},
      {R"({"number": 2147483648})", "number: integer out of range (-2147483648 to 2147483647)"},
      {R"({"number": -2147483649})", "number: integer out of range (-2147483648 to 2147483647)"},
      {R"({"number": 18446744073709551615})", "number: integer out of range (-2147483648 to 2147483647)"},
      {R"({"number": 1e300})", "number: integer out of range (-2147483648 to 2147483647)"},
      {R"({"number": 2.5})", "number: expected an integer"},
      {R"({"speed": 1e300})", "speed: number out of range"},
      {R"({"speed": -3.4e38})", ""},
      {R"({"offset": [0, 1e39, 0]})", "offset: number out of range"},
      {R"({"numbers": [1, 9e18]})", "numbers[1]: integer out of range (-2147483648 to 2147483647)"},
      {R"({"mood": 2})", ""},
      {R"({"mood": 3})", "mood: enumeration value 3 out of range"},
      {R"({"mood": -1})", "mood: enumeration value -1 out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // All cases share one log, and the exact match below must see only this case's error.
    log.Clear();
    json comp = json::parse(c.component);
    // Added here so that a case holds nothing but the field it is about.
    comp["type"] = "Probe";
    // The name given here is what errors show in brackets in place of a file.
    LoadContext ctx(&engine->GetContent(), "inline.json");
    // The node is built on its own, outside any scene, and obj owns it, so p below is valid for
    // this turn of the loop only.
    auto obj = engine->GetContent().BuildNode(json{{"name", "N"}, {"components", json::array({comp})}}, ctx, true);
    ASSERT_NE(obj, nullptr);
    const Probe* p = obj->GetComponent<Probe>();
    if (*c.error) {
      EXPECT_THAT(Errors(), ElementsAre(std::string("content: [inline.json] N.Probe.") + c.error));
      // Still the class's defaults.
      EXPECT_EQ(p->number, 0);
      EXPECT_EQ(p->speed, 1.5f);
      EXPECT_EQ(p->offset, glm::vec3(0));
      EXPECT_EQ(p->mood, ProbeMood::Calm);
    } else {
      EXPECT_THAT(Errors(), ::testing::IsEmpty());
    }
  }
}

TEST_F(ContentTest, MissingOrMalformedFilesAreReported) {
  EXPECT_FALSE(engine->LoadSceneNow("nowhere"));
  EXPECT_THAT(Errors(), ElementsAre("content: [scenes/nowhere.json] cannot open file"));
  // This engine logs while it is being constructed. The error of the missing scene is still in the
  // log, so only the last entry is looked at.
  Engine other(EngineOptions{.contentFolder = "/nonexistent/content"});
  EXPECT_THAT(Errors().back(), ::testing::HasSubstr("[build.json] cannot open file"));
  // Without a readable build.json the engine still comes up, with an empty order.
  EXPECT_TRUE(other.GetContent().BuildOrder().empty());
}

TEST_F(ContentTest, TheBuildOrderComesFromContent) {
  EXPECT_THAT(engine->GetContent().BuildOrder(), ElementsAre("boot", "arena"));
  ASSERT_TRUE(engine->LoadSceneNow("arena"));
  // The index is the scene's place in the build order, counted from zero: "boot" is 0 and "arena"
  // is 1.
  EXPECT_EQ(engine->ActiveSceneIndex(), 1);
}

// Every scene and template the game ships loads without a single content error. A data folder of its own:
// the game scene writes its save file and analytics there.
class ShippedContentTest : public HarnessTest {
 protected:
  ShippedContentTest() : HarnessTest({.dataFolder = true, .settingsFile = true}) {}
};

TEST_F(ShippedContentTest, EveryFileLoadsCleanly) {
  namespace fs = std::filesystem;
  // The names come from the folder and not from the build order, so a scene that the order leaves
  // out is loaded as well. The folder is tested first because iterating over a missing one throws.
  std::vector<std::string> scenes;
  if (fs::is_directory(BOTYARD_CONTENT_DIR "/scenes"))
    for (auto& e : fs::directory_iterator(BOTYARD_CONTENT_DIR "/scenes"))
      if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
  // Directory iteration has no fixed order; sorting makes every run load the scenes in the same
  // sequence.
  std::sort(scenes.begin(), scenes.end());
  for (auto& s : scenes) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(engine->LoadSceneNow(s));
    Frames(3);
  }
  // Puts the first scene back before templates are cloned, so the copies are not made in whichever
  // scene happened to come last.
  if (!scenes.empty()) engine->LoadSceneNow(scenes.front());
  for (auto& [name, file] : engine->GetContent().TemplateFiles()) {
    SCOPED_TRACE(file);
    EXPECT_NE(Engine::Clone(engine->GetContent().FindTemplate(name)), nullptr);
  }
  // The reverse check: each name in the build order must have a scene file, or the game would try
  // to load one that is not there.
  for (const std::string& scene : engine->GetContent().BuildOrder())
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), scene), scenes.end()) << "build order names " << scene;
  // The engine is gone from here on, so nothing below may use it; the log belongs to the fixture
  // and can still be read.
  engine.reset();  // what tearing the scene down logs counts too
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace botyard::test

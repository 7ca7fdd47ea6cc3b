// Live edits of authored fields go through the type table's codecs, and what they leave exports as content
// that builds the same object again.
#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include "platform/core/Content.h"
#include "platform/core/ContentExport.h"
#include "platform/core/FieldEdit.h"
#include "platform/core/LoadContext.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

// The tests reach components by object path and type name and read fields as the text content
// would hold, so edits and results are compared in the same form.
class FieldEditTest : public EngineTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can count on the scene
  // being loaded.
  void SetUp() override { ASSERT_TRUE(engine->LoadSceneNow("inspected")); }

  // Returns the first component whose type has exactly this name, or null when the path or the
  // type is not found. Components without an entry in the type table are passed over.
  static Component* Of(const std::string& path, const std::string& type) {
    SceneObject* o = At(path);
    if (!o) return nullptr;
    for (auto& c : o->Components())
      if (c->Type() && c->Type()->name == type) return c.get();
    return nullptr;
  }
  // The field must exist, since the result of FindField is dereferenced unchecked; the test of
  // refused edits asks first.
  static std::string Value(const Component* c, const std::string& field) {
    return FieldEdit::Text(*c, *c->Type()->FindField(field));
  }
  // The level exported, built again from the export alone (detached, its references resolved) and
  // exported once more.
  nlohmann::json Reexported(const nlohmann::json& exported) {
    // The context gathers the references and errors of this one build, under the name "export".
    LoadContext ctx(&engine->GetContent(), "export");
    std::unique_ptr<SceneObject> rebuilt = engine->GetContent().BuildNode(exported, ctx, true);
    // References wait until the whole tree stands, because a path may name an object built later.
    // The error count is read after this step so that it includes paths that lead nowhere.
    ctx.ResolveReferences();
    EXPECT_EQ(ctx.ErrorCount(), 0) << ctx.LastError();
    // If nothing was built this gives a JSON null, which cannot equal the export it is compared
    // with.
    return rebuilt ? ContentExport::Object(*rebuilt) : nlohmann::json();
  }
};

TEST_F(FieldEditTest, AnEditedFieldReadsBackAndSurvivesExportAndReload) {
  struct Case {
    const char* object;
    const char* type;
    const char* field;
    const char* text;
    const char* shows;  // the field's value afterwards, as content writes it
  };
  // All cases edit the same level and nothing is undone, so each export also carries the edits
  // before it. Values come back as JSON: whole numbers in float fields gain ".0", and strings gain
  // quotes. A string may be typed bare, as GO 2, or quoted, as "Sphere".
  const Case cases[] = {
      {"Level/Road", "Path", "drawWidth", "1.25", "1.25"},
      {"Level/Road", "Path", "closed", "true", "true"},
      {"Level/Road", "Path", "points", "[[0, 0, 0], [2, 0, 1], [3, 0, 5]]", "[[0.0,0.0,0.0],[2.0,0.0,1.0],[3.0,0.0,5.0]]"},
      {"Level/Label", "UiText", "text", "GO 2", "\"GO 2\""},
      {"Level/Label", "UiText", "text", "true", "\"true\""},  // a string field takes the text as typed
      {"Level/Label", "UiText", "alignment", "LowerRight", "\"LowerRight\""},
      {"Level/Label", "UiText", "color", "[1, 0, 0.5, 1]", "[1.0,0.0,0.5,1.0]"},
      {"Level/Box", "MeshRenderer", "mesh", "\"Sphere\"", "\"Sphere\""},
      {"Level/Box", "BoxCollider", "size", "[2, 3, 4]", "[2.0,3.0,4.0]"},
      {"Level/Cord", "Rope", "segments", "12", "12"},
      {"Level/Cord", "Rope", "endPoint", "Level/Box", "\"Level/Box\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + c.type + "." + c.field + " = " + c.text);
    Component* component = Of(c.object, c.type);
    ASSERT_NE(component, nullptr);
    std::string error;
    ASSERT_TRUE(FieldEdit::Set(*component, c.field, c.text, &error)) << error;
    EXPECT_EQ(Value(component, c.field), c.shows);

    const nlohmann::json exported = ContentExport::Object(*At("Level"));
    // Exporting, building and exporting again must give the same JSON, so a value lost or altered
    // on either way shows up, in this field or anywhere else in the level.
    EXPECT_EQ(Reexported(exported), exported);
  }
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
  // References inside the level are written from its root, the rest from the scene's roots.
  const nlohmann::json cord = ContentExport::Object(*At("Level/Cord"))["components"][0]["fields"];
  // A leading slash marks a path that starts from the scene's roots.
  EXPECT_EQ(cord["startPoint"], "/Outside");
  // Only the cord is exported here, so the box lies outside the exported tree and needs the full
  // path.
  EXPECT_EQ(cord["endPoint"], "/Level/Box");
  const nlohmann::json level = ContentExport::Object(*At("Level"));
  // The fourth child is the cord, this time exported as part of the level. The box is now inside
  // the tree, so the same reference shrinks to a path from the level's root.
  EXPECT_EQ(level["children"][3]["components"][0]["fields"]["endPoint"], "Box");
}

TEST_F(FieldEditTest, ARefusedEditSaysWhyAndLeavesTheFieldAsItWas) {
  struct Case {
    const char* object;
    const char* type;
    const char* field;
    const char* text;
    const char* why;
  };
  // Refusals come at several stages: a field that may not be edited, a field that does not exist,
  // text of the wrong form, a value out of range and a path without an object. In the "points"
  // case the first point is valid and the second is short, and the whole list must be refused.
  const Case cases[] = {
      {"Level/Counter", "UpdateCounter", "updates", "3", "state kept by the code"},
      {"Level/Road", "Path", "width", "2", "Path has no field \"width\""},
      {"Level/Road", "Path", "drawWidth", "wide", "expected a number"},
      {"Level/Road", "Path", "points", "[[1, 2, 3], [4, 5]]", "expected an array of 3 numbers"},
      {"Level/Label", "UiText", "color", "[2, 0, 0, 1]", "each from 0 to 1"},
      {"Level/Label", "UiText", "alignment", "Sideways", "unknown value \"Sideways\""},
      {"Level/Cord", "Rope", "segments", "1.5", "expected an integer"},
      {"Level/Cord", "Rope", "endPoint", "Level/Nowhere", "no object at path \"Level/Nowhere\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + c.type + "." + c.field + " = " + c.text);
    Component* component = Of(c.object, c.type);
    ASSERT_NE(component, nullptr);
    // A snapshot of the whole level, so that a refused edit is also caught if it changes something
    // other than the named field.
    const nlohmann::json before = ContentExport::Object(*At("Level"));
    // Path has no field "width", so there is no value to read in that case and the text stays
    // empty.
    const std::string value = component->Type()->FindField(c.field) ? Value(component, c.field) : "";
    std::string error;
    EXPECT_FALSE(FieldEdit::Set(*component, c.field, c.text, &error));
    EXPECT_THAT(error, ::testing::HasSubstr(c.why));
    if (component->Type()->FindField(c.field)) {
      EXPECT_EQ(Value(component, c.field), value);
    }
    // No frame runs between the snapshot and this check, so any difference could only come from
    // the refused edit.
    EXPECT_EQ(ContentExport::Object(*At("Level")), before);
  }
}

}  // namespace
}  // namespace botyard::test

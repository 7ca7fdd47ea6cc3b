// Records inside components, data assets by name, fields named like the entry's own keys, and checks of
// authored values once a load has resolved its references.
#include <gmock/gmock.h>

#include "platform/core/Reflect.h"
#include "tests/platform/core/EngineFixture.h"

// The types live in the engine's namespace, where records and enumeration names are declared.
namespace botyard {

enum class Grade : int32_t { Plain = 0, Fine = 1 };
BOTYARD_ENUM_NAMES(Grade, "Plain", "Fine");

// The default of count is part of the test: the second label in the content leaves it out and must
// read 1.
struct Label {
  Grade type = Grade::Plain;
  Template spawn;
  int32_t count = 1;
};
BOTYARD_RECORD(Label) {
  r.Field("type", &Label::type);
  r.Field("spawn", &Label::spawn);
  r.Field("count", &Label::count);
}

// The default ink is 1 in all four channels, which is what remains when an asset's own colour is
// rejected.
struct Palette {
  std::string title;
  glm::vec4 ink{1.0f};
  std::vector<int32_t> sizes;
};
BOTYARD_RECORD(Palette) {
  r.Field("title", &Palette::title);
  r.Field("ink", &Palette::ink);
  r.Field("sizes", &Palette::sizes);
}

// Has a single asset handle and a list of them, so the tests can see what a bad name does in
// either place.
class Manifest : public Component {
 public:
  Grade type = Grade::Plain;
  std::vector<Label> labels;
  Asset<Palette> palette;
  std::vector<Asset<Palette>> palettes;
  Ref<SceneObject> must;
};

BOTYARD_COMPONENT(Manifest) {
  t.Field("type", &Manifest::type);
  t.Field("labels", &Manifest::labels);
  t.Field("palette", &Manifest::palette);
  t.Field("palettes", &Manifest::palettes);
  t.Field("must", &Manifest::must);
  // An empty string means the component passes; other text is reported after the object and
  // component name. The check has to wait until references are resolved, since before that a
  // reference that is written in the content would still look unset.
  t.Check([](const Manifest& m) { return m.must ? std::string() : "must is not set"; });
}

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using RecordAssetTest = EngineTest;

TEST_F(RecordAssetTest, RecordsAssetsAndReservedFieldNamesAreRead) {
  ASSERT_TRUE(engine.LoadSceneNow("empty"));
  // The object is built straight from a template, with no scene entry that could override its
  // fields.
  SceneObject* o = Engine::Clone(engine.GetContent().FindTemplate("Manifest"));
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  Manifest* m = o->GetComponent<Manifest>();
  EXPECT_EQ(m->type, Grade::Fine) << "a field called type is written under \"fields\"";
  ASSERT_EQ(m->labels.size(), 2u);
  EXPECT_EQ(m->labels[0].type, Grade::Plain);
  EXPECT_EQ(m->labels[0].spawn.Name(), "Crate");
  EXPECT_EQ(m->labels[0].count, 2);
  EXPECT_EQ(m->labels[1].type, Grade::Fine);
  EXPECT_EQ(m->labels[1].count, 1) << "a record field not written keeps its default";
  ASSERT_TRUE(m->palette);
  EXPECT_EQ(m->palette.Name(), "Sunny");
  EXPECT_EQ(m->palette->title, "Sunny");
  EXPECT_EQ(m->palette->ink, glm::vec4(1, 0.8f, 0.2f, 1));
  EXPECT_THAT(m->palette->sizes, ElementsAre(12, 24));
  ASSERT_EQ(m->palettes.size(), 2u);
  EXPECT_EQ(m->palettes[1]->title, "Sunny");
  // The reference leads to the clone's own child, so it is resolved anew for the copy and does not
  // point at some other Lid.
  EXPECT_EQ(m->must.Get(), o->FindChild("Lid"));

  // Writing turns typed values back into their authored form: the enumeration, the template and
  // the asset each become a plain name.
  const json written = ComponentType::Of<Manifest>().FindField("labels")->write(m);
  EXPECT_EQ(written[0]["type"], "Plain");
  EXPECT_EQ(written[0]["spawn"], "Crate");
  EXPECT_EQ(ComponentType::Of<Manifest>().FindField("palette")->write(m), "Sunny");
}

TEST_F(RecordAssetTest, MistakesAreReportedAndChecksRunOnceAfterReferences) {
  // Mistakes in the content do not make the load fail; they only show up as errors.
  ASSERT_TRUE(engine.LoadSceneNow("manifests"));
  std::vector<std::string> errors = Errors();
  // Counts the errors that contain a piece of text, so a message reported twice fails the test
  // just as a missing one does.
  auto count = [&](const std::string& part) {
    return std::count_if(errors.begin(), errors.end(), [&](auto& e) { return e.find(part) != std::string::npos; });
  };
  // The check fails where nothing is set, once for the instance that clears its template's reference (and
  // blamed on the scene, which made the change), and not where the reference names an object built later.
  EXPECT_EQ(count("must is not set"), 2) << ::testing::PrintToString(errors);
  EXPECT_EQ(count("[scenes/manifests.json] Unchecked.Manifest: must is not set"), 1);
  EXPECT_EQ(count("[scenes/manifests.json] Overridden.Manifest: must is not set"), 1);
  EXPECT_EQ(count("Late.Manifest"), 0);
  EXPECT_EQ(count("Broken.Manifest: \"fields\" must be an object"), 1);
  // The path in a message carries the list index, so two faulty labels of one component can be
  // told apart.
  EXPECT_EQ(count("Broken.Manifest.labels[0]: unknown field \"weight\""), 1);
  EXPECT_EQ(count("Broken.Manifest.labels[1]: expected an object of Label fields"), 1);
  EXPECT_EQ(count("Broken.Manifest.palette: no data asset named \"Nowhere\""), 1);
  EXPECT_EQ(count("palettes[0]: data asset \"NotAPalette\" is not a Palette"), 1);
  EXPECT_EQ(count("[data/palettes/Smudged.json] .ink: expected a colour [r, g, b, a], each from 0 to 1"), 1);
  EXPECT_EQ(count("[data/palettes/Smudged.json] unknown field \"glitter\""), 1);

  Manifest* broken = Engine::Find("Broken")->GetComponent<Manifest>();
  EXPECT_FALSE(broken->palette);
  // An entry that cannot be resolved keeps its place as an empty handle. The list therefore still
  // has two entries, and the good asset stays at index 1 instead of sliding down to 0.
  ASSERT_EQ(broken->palettes.size(), 2u);
  EXPECT_FALSE(broken->palettes[0]);
  ASSERT_TRUE(broken->palettes[1]) << "a data asset with a bad field still loads the rest";
  EXPECT_EQ(broken->palettes[1]->title, "Smudged");
  // A bad colour is dropped whole, leaving the default rather than a mix of authored and default
  // channels.
  EXPECT_EQ(broken->palettes[1]->ink, glm::vec4(1.0f));
}

}  // namespace
}  // namespace test
}  // namespace botyard

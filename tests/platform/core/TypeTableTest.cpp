// The type table tells authored fields from state: content sets only the former, watches read both, and
// the listing shows every type's vocabulary.
#include <regex>
#include <set>

#include <gmock/gmock.h>

#include "platform/core/TypeListing.h"
#include "platform/core/Watch.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

using TypeTableTest = EngineTest;

TEST_F(TypeTableTest, ContentThatSetsAStateFieldIsRefusedAndTheValueIgnored) {
  ASSERT_TRUE(engine.LoadSceneNow("state"));
  const std::string why = ": is state kept by the code, not an authored field: content may not set it; ignored";
  // ElementsAre wants exactly these two messages in this order, so a further complaint about the
  // authored field in the same scene would fail too.
  EXPECT_THAT(Errors(), ::testing::ElementsAre("content: [scenes/state.json] Counter.UpdateCounter.updates" + why,
                                               "content: [scenes/state.json] Nested.UpdateCounter.updates" + why));
  EXPECT_EQ(Engine::Find("Counter")->GetComponent<UpdateCounter>()->updates, 0);
  EXPECT_EQ(Engine::Find("Nested")->GetComponent<UpdateCounter>()->updates, 0);
  EXPECT_EQ(Engine::Find("Counter")->GetComponent<Probe>()->number, 2) << "the authored field beside it is read";

  // The code keeps it, and a watch reads it like an authored field.
  Frames(3);
  // Three frames bring the count to 3 from 0, which also shows that the refused value did not leak
  // in as a starting count.
  EXPECT_EQ(Engine::Find("Counter")->GetComponent<UpdateCounter>()->updates, 3);
  Watch watch;
  std::string error;
  EXPECT_TRUE(watch.Add("UpdateCounter.updates", &error)) << error;
  EXPECT_TRUE(watch.Add("Probe.number", &error)) << error;
}

TEST_F(TypeTableTest, EveryNameIsDeclaredOncePerType) {
  for (const std::string& name : TypeTable::Get().Names()) {
    const ComponentType* type = TypeTable::Get().Find(name);
    std::set<std::string> fields, actions;
    for (const FieldInfo* f : type->AllFields()) {
      // insert reports false for a name already in the set, so a field that repeats one from a
      // base type is caught as well if AllFields lists both.
      EXPECT_TRUE(fields.insert(f->name).second) << name << "." << f->name << " is declared twice";
      EXPECT_NE(f->typeName, nullptr) << name << "." << f->name;
    }
    // Actions are stored per type, so the walk up the base chain collects them into one set and a
    // clash between a type and its ancestor shows.
    for (const ComponentType* t = type; t; t = t->base)
      for (const ActionInfo& a : t->actions) EXPECT_TRUE(actions.insert(a.name).second) << name << "." << a.name;
  }
}

TEST(TypeListing, ShowsEveryTypeWithItsFieldsNotationsAndKinds) {
  // The added newline lets the first line of the listing match patterns that start with one.
  const std::string list = "\n" + ListTypes();
  for (const std::string& name : TypeTable::Get().Names())
    EXPECT_TRUE(std::regex_search(list, std::regex("\n" + name + "( |\n)"))) << name;
  // A few lines as they read, padded into columns.
  const char* lines[] = {
      R"(\n  updates  int  state\n)",
      R"(\n  number +int +authored\n)",
      R"(\n  mood +test::ProbeMood \(Calm\|Busy\|Angry\) +authored\n)",
      R"(\n  targets +\[object path\] +authored\n)",
      R"(\n  tint +colour \[r, g, b, a\] +authored\n)",
      R"(\n  action Ping\n)",
      R"(\nH_hook\n(  .*\n)*  isthrow +bool +state\n)",
      R"(\nAnimationState\n  name +string +required\n)",
  };
  // The newlines at both ends tie a pattern to whole lines. The H_hook pattern skips over indented
  // lines only, so its field must belong to that type and not to a later one.
  for (const char* line : lines) EXPECT_TRUE(std::regex_search(list, std::regex(line))) << line;
}

}  // namespace
}  // namespace botyard::test

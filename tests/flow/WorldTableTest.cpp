// The world table: which world a level number plays in, and a worlds file with bad entries read with a clear
// line for each and the good entries kept.
#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "flow/WorldTable.h"
#include "flow/Worlds.h"
#include "platform/core/Content.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks how level numbers map to worlds and how a worlds file with faulty entries is read. Read
// pulls a table out of a Content through the field codec for table assets, so parsing and its
// error lines are exercised along with the lookup. Two tests put fixed level numbers to the
// shipped data through IndexFor and WorldOf. The last one writes a small content folder of its
// own, then checks the names kept, the lookup over them and the errors reported.
class WorldTableTest : public HarnessTest {
 protected:
  // The table named `name` in `content`, read as a component field naming it would read it.
  static Asset<WorldTable> Read(Content& content, const std::string& name = "worlds") {
    LoadContext ctx(&content, "test");
    Asset<WorldTable> table;
    FieldCodec<Asset<WorldTable>>::Read(table, nlohmann::json(name), ctx);
    return table;
  }
  // Keeps the table's own order, so that ElementsAre checks the sequence of the kept worlds as
  // well as their names.
  static std::vector<std::string> Names(const WorldTable& t) {
    std::vector<std::string> out;
    for (const WorldLook& w : t.worlds) out.push_back(w.name);
    return out;
  }
};

TEST_F(WorldTableTest, TheShippedTableGivesEachLevelNumberItsWorldAndComesRoundAfterTheLast) {
  Content content(kShippedContent);
  const Asset<WorldTable> table = Read(content);
  ASSERT_TRUE(table);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  ASSERT_GE(table->worlds.size(), 5u);
  // The shipped round is 100 levels long: 137 falls where 37 does, in the second world, and
  // 2147483647 where 47 does, in the third. Zero and negative levels take the first world.
  const struct {
    int level;
    const char* world;
  } cases[] = {{1, "Scrap Meadow"},  {12, "Scrap Meadow"}, {20, "Scrap Meadow"}, {21, "Dune Depot"},
               {40, "Dune Depot"},   {41, "Frost Works"},  {61, "Neon Junction"}, {100, "Lava Foundry"},
               {101, "Scrap Meadow"}, {137, "Dune Depot"},  {200, "Lava Foundry"}, {201, "Scrap Meadow"},
               {0, "Scrap Meadow"},  {-7, "Scrap Meadow"},  {2147483647, "Frost Works"}};
  for (const auto& c : cases) {
    const int index = table->IndexFor(c.level);
    // IndexFor answers -1 when it has no world, and the cast to size_t below would turn that into
    // a huge index, so the test has to stop here.
    ASSERT_GE(index, 0) << c.level;
    EXPECT_EQ(table->worlds[size_t(index)].name, c.world) << "level " << c.level;
  }
  EXPECT_EQ(WorldTable().IndexFor(1), -1) << "an empty table has no world";
}

// The level map lays the worlds out in sections: each time round the table is a section of its own, so a
// section's number only rises with the level.
TEST_F(WorldTableTest, TheMapsSectionsFollowTheTableAndGoOnRisingEachTimeRound) {
  Content content(kShippedContent);
  const Asset<WorldTable> table = Read(content);
  ASSERT_TRUE(table);
  // `section` counts on through the rounds, and `first` is the real level at which that section
  // begins. Level 137 lies in the second round, which opens at 101 with section 5; its world
  // begins 20 levels later, hence section 6 and first level 121. The rows from 101 on rely on five
  // worlds to a round.
  const struct {
    int level, section, first;
    const char* name;
  } cases[] = {{1, 0, 1, "Scrap Meadow"},    {20, 0, 1, "Scrap Meadow"},  {21, 1, 21, "Dune Depot"},
               {100, 4, 81, "Lava Foundry"}, {101, 5, 101, "Scrap Meadow"}, {137, 6, 121, "Dune Depot"},
               {201, 10, 201, "Scrap Meadow"}, {0, 0, 1, "Scrap Meadow"}};
  for (const auto& c : cases) {
    const WorldOfLevel w = WorldOf(c.level, table.Get());
    EXPECT_EQ(w.index, c.section) << c.level;
    EXPECT_EQ(w.firstLevel, c.first) << c.level;
    EXPECT_EQ(w.name, c.name) << c.level;
  }
  // Without a table the sections are 20 levels each: (45 - 1) / 20 gives index 2, 2 * 20 + 1 gives
  // first level 41, and the name counts from one.
  const WorldOfLevel untabled = WorldOf(45, nullptr);
  EXPECT_EQ(untabled.index, 2);
  EXPECT_EQ(untabled.firstLevel, 41);
  EXPECT_EQ(untabled.name, "World 3");
}

TEST_F(WorldTableTest, ABadEntryIsReportedWithItsPlaceAndLeftOutAndTheRestIsKept) {
  const TestFolder folder("worlds");
  const std::filesystem::path root = folder.Path();
  std::filesystem::create_directories(root / "data");
  std::filesystem::create_directories(root / "templates");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // on disk before Content opens the folder.
  std::ofstream(root / "build.json") << R"({"scenes": []})";
  // The shared look names this template as its decor, so only an entry that names another one can
  // fail on it.
  std::ofstream(root / "templates" / "Props.json") << R"({"name": "Props"})";
  const nlohmann::json look = {{"field", {0.5, 0.6, 0.4, 1}}, {"bands", {0.4, 0.5, 0.3, 1}},
                               {"apron", {0.6, 0.6, 0.6, 1}}, {"fence", {0.5, 0.4, 0.3, 1}},
                               {"road", {0.6, 0.5, 0.4, 1}},  {"sky", {0.4, 0.6, 0.8, 1}},
                               {"sunColor", {1, 1, 1, 1}},    {"sunIntensity", 1},
                               {"ambient", {0.4, 0.4, 0.5, 1}}, {"decor", "Props"}};
  // Lays the given fields over a copy of `look`, the new value winning where both have a key, so
  // an entry differs from a complete one only by what its call sets or omits.
  auto world = [&](const nlohmann::json& fields) {
    nlohmann::json w = look;
    w.update(fields);
    return w;
  };
  // `update` cannot take a key away, so the road is erased afterwards. Level 30 matters too:
  // "Second" follows at 21 and is still kept, which shows that a refused entry does not count in
  // the order check.
  nlohmann::json noRoad = world({{"name", "Roadless"}, {"firstLevel", 30}});
  noRoad.erase("road");
  const nlohmann::json file = {
      {"asset", "WorldTable"},
      {"repeatFrom", 40},
      {"worlds",
       {world({{"name", "Late"}, {"firstLevel", 5}}),        // 0: the first must start at 1
        world({{"name", "Start"}, {"firstLevel", 1}}),       // 1: kept
        world({{"firstLevel", 11}}),                        // 2: no name
        world({{"name", "Zero"}, {"firstLevel", 0}}),        // 3: below 1
        world({{"name", "Grey"}, {"firstLevel", 12}, {"field", "grey"}}),       // 4: not a colour
        world({{"name", "Bare"}, {"firstLevel", 13}, {"decor", "NoSuchProps"}}),  // 5: no such template
        noRoad,                                              // 6: a look left out
        world({{"name", "Second"}, {"firstLevel", 21}}),     // 7: kept
        world({{"name", "Again"}, {"firstLevel", 21}}),      // 8: not after the world before it
        world({{"name", "Third"}, {"firstLevel", 50}})}}};   // 9: kept, and past repeatFrom
  std::ofstream(root / "data" / "worlds.json") << file.dump(1);

  Content content(root.string());
  const Asset<WorldTable> table = Read(content);
  ASSERT_TRUE(table);
  EXPECT_THAT(Names(*table.Get()), ElementsAre("Start", "Second", "Third"));
  EXPECT_EQ(table->repeatFrom, 0) << "a repeat before the last world is not kept";
  // The kept worlds start at 1, 21 and 50, so 20 is the last level of the first one.
  EXPECT_EQ(table->IndexFor(20), 0);
  EXPECT_EQ(table->IndexFor(1000), 2) << "without a repeat the last world lasts";

  std::string errors;
  // Joined into one text, the errors can be searched for fragments; neither their order nor extra
  // lines are checked.
  for (const std::string& e : Errors()) errors += e + "\n";
  for (const char* expected : {"data/worlds.json", "the first world starts at level 5", "worlds[2]: needs \"name\"",
                               "worlds[3]", "firstLevel 0 is below 1", "worlds[4].field",
                               "worlds[5].decor", "NoSuchProps", "worlds[6]: needs \"road\"",
                               "\"Again\" starts at level 21, not after", "repeatFrom 40"})
    EXPECT_THAT(errors, HasSubstr(expected));
}

}  // namespace
}  // namespace botyard::test

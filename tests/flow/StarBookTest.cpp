// The best stars per level in stars.json: a new best pays its new stars once, a worse result keeps the
// best, and a torn, hostile or unreadable file never crashes, never loses the other levels and never pays a
// star it could not store. Every 15 stars give one chest-room visit.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "flow/StarBook.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class StarBookTest : public HarnessTest {
 protected:
  StarBookTest() : HarnessTest({.dataFolder = true, .startEngine = false}) {}
  // A new run of the game: the book reads the file afresh.
  StarBook& Restart() {
    StartEngine();
    return StarBook::Get();
  }
  fs::path File() const { return DataDir() / "stars.json"; }
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  nlohmann::json Stored() const { return nlohmann::json::parse(ReadFile(File())); }
};

TEST_F(StarBookTest, OnlyStarsAboveTheBestAreNewAndPay) {
  struct Case {
    int before, earned, newStars, best;
  };
  const Case cases[] = {
      {0, 1, 1, 1},  // a first win
      {0, 3, 3, 3},
      {1, 3, 2, 3},  // a better result pays the difference
      {2, 2, 0, 2},  // the same pays nothing
      {3, 1, 0, 3},  // a worse one keeps the best
      {2, 7, 1, 3},  // no more than three
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " then " << c.earned);
    fs::remove(File());
    StarBook& book = Restart();
    if (c.before > 0) book.Record("Level7", c.before);
    const StarBook::Earned got = book.Record("Level7", c.earned);
    EXPECT_EQ(got.newStars, c.newStars);
    EXPECT_EQ(got.coins, c.newStars * StarBook::kCoinsPerStar);
    EXPECT_EQ(Restart().Best("Level7"), c.best) << "stored";
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(StarBookTest, AStarPaysOnceAcrossRunsAndCopiesOfTheGame) {
  StarBook& first = Restart();
  EXPECT_EQ(first.Record("Level3", 2).newStars, 2);
  EXPECT_EQ(Restart().Record("Level3", 2).newStars, 0) << "a restart knows the star";
  // Another copy of the game, started before the stars above were earned, records a worse result and a
  // level of its own: neither rolls back the other's stars, and the star it earns on Level3 too is not new.
  Write(R"({"stars": {"Level3": 3, "Bonus1": 1}, "chestVisits": 0})");
  StarBook& book = StarBook::Get();
  EXPECT_EQ(book.Record("Level3", 3).newStars, 0);
  EXPECT_EQ(book.Record("Level4", 1).newStars, 1);
  EXPECT_EQ(Stored()["stars"], nlohmann::json({{"Level3", 3}, {"Level4", 1}, {"Bonus1", 1}}));
}

TEST_F(StarBookTest, ABrokenFileIsMovedAsideAndAHostileEntryAloneIsSkipped) {
  struct Case {
    const char* name;
    const char* text;
    int level7;           // what is read for Level7
    bool movedAside;
  };
  const Case cases[] = {
      {"torn", R"({"stars": {"Level7": 2, "Lev)", 0, true},
      {"not an object", R"([1, 2, 3])", 0, true},
      {"stars not an object", R"({"stars": 12})", 0, true},
      {"value out of range", R"({"stars": {"Level7": 2, "Level8": 99, "Level9": -1}})", 2, false},
      {"value past 64 bits", R"({"stars": {"Level7": 2, "Level8": 18446744073709551615}})", 2, false},
      {"value not a number", R"({"stars": {"Level7": 2, "Level8": "3", "Level9": 2.5, "Level10": null}})", 2, false},
      {"name too long", R"({"stars": {"Level7": 2, "LevelLevelLevelLevelLevelLevelLevelLevelLevelLevelLevelLevelLevel1": 3}})",
       2, false},  // past 64 characters
      {"chest visits hostile", R"({"stars": {"Level7": 2}, "chestVisits": -4})", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(DataDir())) fs::remove(e.path());
    Write(c.text);
    log.Clear();
    StarBook& book = Restart();
    EXPECT_EQ(book.Best("Level7"), c.level7);
    EXPECT_EQ(book.Total(), c.level7) << "nothing hostile counts";
    EXPECT_EQ(fs::exists(DataDir() / "stars.json.bad"), c.movedAside);
    EXPECT_THAT(Errors(), ::testing::Contains(::testing::HasSubstr("stars: ")));
    // Play goes on and stores what it earns beside what was kept.
    EXPECT_EQ(book.Record("Level1", 1).newStars, 1);
    EXPECT_EQ(Restart().Best("Level1"), 1);
    EXPECT_EQ(StarBook::Get().Best("Level7"), c.level7);
  }
}

TEST_F(StarBookTest, AFileThatCannotBeReadIsLeftAloneAndItsStarsPayNothing) {
  fs::create_directory(File());  // not a regular file
  StarBook& book = Restart();
  EXPECT_EQ(book.Record("Level2", 3).newStars, 0) << "a star that is not stored is not paid";
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_THAT(Errors(), ::testing::Contains(::testing::HasSubstr("left as it is")));
}

TEST_F(StarBookTest, EveryFifteenStarsGiveOneChestVisit) {
  StarBook& book = Restart();
  for (int level = 1; level <= 4; ++level) book.Record("Level" + std::to_string(level), 3);
  EXPECT_EQ(book.Total(), 12);
  EXPECT_EQ(book.ChestVisitsDue(), 0);
  EXPECT_EQ(book.StarsToNextChest(), 3);
  book.Record("Level5", 3);
  EXPECT_EQ(book.ChestVisitsDue(), 1);
  book.TakeChestVisit();
  book.TakeChestVisit();  // one visit is one visit
  EXPECT_EQ(book.ChestVisitsDue(), 0);
  EXPECT_EQ(book.StarsToNextChest(), 15);
  EXPECT_EQ(Restart().ChestVisitsDue(), 0) << "a visit had stays had";
  for (int level = 6; level <= 10; ++level) StarBook::Get().Record("Level" + std::to_string(level), 3);
  EXPECT_EQ(StarBook::Get().ChestVisitsDue(), 1);
}

}  // namespace
}  // namespace botyard::test

// Level progression: which template is played, what is stored, the bonus rule and the bad-content limits.
#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <tuple>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "flow/LevelManager.h"
#include "platform/core/Content.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class LevelManagerTest : public GameTest {
 protected:
  Template T(const std::string& name) { return engine->GetContent().FindTemplate(name); }
  // Entry i of the list is named "L" plus i, so an expected name such as "L2" can be read as list
  // index 2. With n = 0 the list is empty.
  std::vector<Template> Levels(int n) {
    std::vector<Template> out;
    for (int i = 0; i < n; ++i) out.push_back(T("L" + std::to_string(i)));
    return out;
  }
  // A manager as the game scene has one; its level is spawned before its first frame.
  LevelManager* Manager(int levels, int randomIndex, bool hasBonus, int step = 3) {
    // The component is added with its defaults and filled in afterwards. That works because
    // nothing is spawned before the next frame, which also lets a test change fields or Settings
    // between this call and Frames(1).
    LevelManager* lm = Engine::CreateObject("Managers")->AddComponent<LevelManager>();
    lm->levels = Levels(levels);
    lm->bonusLevels = {T("B0"), T("B1")};
    lm->randomIndex = randomIndex;
    lm->hasBonusLevel = hasBonus;
    lm->bonusLevelStep = step;
    lm->checkPlayable = false;  // the stand-in levels are empty objects
    return lm;
  }
  // The reference is empty when nothing was spawned or the level is gone; "none" lets a test
  // compare names without touching a null object.
  static std::string Spawned(LevelManager* lm) {
    SceneObject* o = lm->clonedLevel.Get();
    return o ? o->name : "none";
  }
  // Looks for a part of the message in what has been logged so far. A test that loops over cases
  // clears the log first, or an earlier case's error would satisfy a later one.
  bool ErrorMentions(const std::string& what) const {
    for (auto& e : Errors())
      if (e.find(what) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LevelManagerTest, AFreshInstallPlaysTheFirstRegularLevelWithTheDefaults) {
  LevelManager* lm = Manager(4, 1, true);
  // Level counts from 1 and LevelIndex from 0, so the first level is number 1 at index 0. The
  // getters answer with these defaults before any key is stored.
  EXPECT_EQ(lm->GetLevel(), 1);
  EXPECT_EQ(lm->GetLevelIndex(), 0);
  EXPECT_EQ(lm->GetSession(), 1);
  EXPECT_FALSE(lm->IsLevelUp());
  Frames(1);
  EXPECT_EQ(Spawned(lm), "L0");
  EXPECT_FALSE(lm->IsBonusLevel());
  SceneObject* level = lm->clonedLevel.Get();
  EXPECT_EQ(level->Parent(), nullptr);
  EXPECT_EQ(level->transform.Position(), glm::vec3(0.0f));
  // Manager() always sets the step itself, so the default has to be read from an untouched
  // LevelManager.
  EXPECT_EQ(LevelManager().bonusLevelStep, 3);
}

TEST_F(LevelManagerTest, WithStepOneEveryLevelIsABonusLevelAndWithoutBonusLevelsNoneIs) {
  // With step 1 even session 1 is a multiple of the step. Which of the two bonus levels comes is a
  // random pick, so either name is accepted.
  LevelManager* everyOne = Manager(4, 1, true, 1);
  Frames(1);
  EXPECT_TRUE(everyOne->IsBonusLevel());
  EXPECT_THAT((std::set<std::string>{"B0", "B1"}), Contains(Spawned(everyOne)));

  // Sessions 3, 6 and 9 would all be bonus sessions at step 3; only hasBonusLevel being false
  // keeps them regular.
  for (int session : {3, 6, 9}) {
    Settings::SetInt("Session", session);
    LevelManager* none = Manager(4, 1, false);
    Frames(1);
    EXPECT_FALSE(none->IsBonusLevel()) << session;
    EXPECT_FALSE(none->CheckBonusLevel()) << session;
    EXPECT_EQ(Spawned(none), "L0") << session;
  }
}

// Ten regular levels, randomIndex 2, bonus levels every third session, from a fresh install on: each
// play-through is a new scene load that spawns its level and completes it.
TEST_F(LevelManagerTest, FollowsTheWorkedExampleToTheFirstRandomLevel) {
  struct Seen {
    int session;
    bool bonus;
    int shown;
    std::string level;
  };
  std::vector<Seen> seen;
  // Ten regular wins are needed to reach level 11. Sessions 1, 2, 4, 5, 7, 8, 10, 11, 13 and 14
  // give them, session 15 is a bonus that already shows 11, and session 16 ends the loop. The 40
  // only bounds the loop if the progression stalls.
  for (int play = 0; play < 40; ++play) {
    LevelManager* lm = Manager(10, 2, true);
    Frames(1);
    seen.push_back({lm->GetSession(), lm->IsBonusLevel(), lm->GetLevel(), Spawned(lm)});
    if (!seen.back().bonus && seen.back().shown == 11) break;
    lm->SaveLevel();
    // The level is a root object, not a child of the manager, so each is destroyed by itself; the
    // frame after that clears both before the next manager is made.
    Engine::Destroy(lm->clonedLevel.Get());
    Engine::Destroy(lm->gameObject());
    Frames(1);
  }
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0].session, 1);
  EXPECT_FALSE(seen[0].bonus);
  EXPECT_EQ(seen[0].shown, 1);
  EXPECT_EQ(seen[0].level, "L0");
  EXPECT_EQ(seen[1].session, 2);
  EXPECT_EQ(seen[1].shown, 2);
  EXPECT_EQ(seen[1].level, "L1");
  EXPECT_EQ(seen[2].session, 3);
  EXPECT_TRUE(seen[2].bonus);
  EXPECT_EQ(seen[2].shown, 3);
  EXPECT_THAT((std::set<std::string>{"B0", "B1"}), Contains(seen[2].level));
  // The bonus round at session 3 did not use up level 3: session 4 shows the same number and plays
  // the L2 that was waiting.
  EXPECT_EQ(seen[3].session, 4);
  EXPECT_FALSE(seen[3].bonus);
  EXPECT_EQ(seen[3].shown, 3);
  EXPECT_EQ(seen[3].level, "L2");
  for (const Seen& s : seen) {
    EXPECT_EQ(s.bonus, s.session % 3 == 0) << s.session;
    if (!s.bonus && s.shown <= 10) { EXPECT_EQ(s.level, "L" + std::to_string(s.shown - 1)) << s.session; }
  }
  const Seen& last = seen.back();
  ASSERT_EQ(last.shown, 11);
  EXPECT_FALSE(last.bonus);
  // Completing level 10 draws from indexes 2 to 9 without 9, the level just played, which leaves
  // L2 to L8.
  EXPECT_THAT((std::set<std::string>{"L2", "L3", "L4", "L5", "L6", "L7", "L8"}), Contains(last.level));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LevelManagerTest, PastTheListTheRandomLevelNeverRepeatsTheLastOne) {
  LevelManager* lm = Manager(10, 2, false);
  // No frame is run here: SaveLevel works from the stored values alone, so 300 completions need no
  // spawned level.
  Settings::SetInt("Level", 10);
  Settings::SetInt("LevelIndex", 9);
  std::set<int> drawn;
  for (int i = 0; i < 300; ++i) {
    int before = lm->GetLevelIndex();
    lm->SaveLevel();
    int now = lm->GetLevelIndex();
    ASSERT_NE(now, before) << i;
    ASSERT_GE(now, 2);
    ASSERT_LT(now, 10);
    drawn.insert(now);
  }
  // Indexes 2 to 9 are eight candidates, seven of them open at each draw. Over 300 draws a
  // candidate that never appears means the range is wrong, not bad luck.
  EXPECT_EQ(drawn.size(), 8u);  // every candidate comes up
  EXPECT_EQ(lm->GetLevel(), 310);
}

TEST_F(LevelManagerTest, CompletingTheLastListedLevelStoresARandomIndexOtherThanItsOwn) {
  LevelManager* lm = Manager(4, 1, false);
  // Level 5 lies past the list of four, so the next index is drawn instead of counted up to 4:
  // from 1 to 3, without the 3 just completed.
  Settings::SetInt("Level", 4);
  Settings::SetInt("LevelIndex", 3);
  lm->SaveLevel();
  EXPECT_EQ(lm->GetLevel(), 5);
  EXPECT_THAT((std::set<int>{1, 2}), Contains(lm->GetLevelIndex()));
}

TEST_F(LevelManagerTest, CompletingABonusLevelCountsTheSessionOnly) {
  Settings::SetInt("Session", 3);
  Settings::SetInt("Level", 3);
  Settings::SetInt("LevelIndex", 2);
  LevelManager* lm = Manager(4, 1, true);
  Frames(1);
  ASSERT_TRUE(lm->IsBonusLevel());
  lm->SaveLevel();
  // The session moves on even for a bonus win. Without that, session 3 would come round again as a
  // bonus and the regular level would never get its turn.
  EXPECT_EQ(lm->GetSession(), 4);
  EXPECT_TRUE(lm->IsLevelUp());
  EXPECT_EQ(lm->GetLevel(), 3);
  EXPECT_EQ(lm->GetLevelIndex(), 2);
}

// The front end hears of every stored win, once it is stored, for as long as it listens.
TEST_F(LevelManagerTest, EveryStoredWinIsToldToTheDataFolderAfterItIsStored) {
  LevelManager* lm = Manager(4, 1, false);
  Frames(1);
  std::vector<int> heard;  // the stored level when told
  // The listener reads the store while it is being called, so hearing 2 and then 3 proves that the
  // new level was written first.
  DataFolder::SetProgressListener([&] { heard.push_back(Settings::GetInt("Level", 0)); });
  lm->SaveLevel();
  lm->SaveLevel();
  // The listener refers to a local of this test, so it must be taken away before the test ends.
  // The third save then goes unheard.
  DataFolder::SetProgressListener({});
  lm->SaveLevel();
  EXPECT_EQ(heard, (std::vector<int>{2, 3}));
}

TEST_F(LevelManagerTest, LevelUpStoresOneOrZero) {
  LevelManager* lm = Manager(4, 1, false);
  lm->LevelUp(true);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Settings::GetInt("LevelUp", -1), 1);
  lm->LevelUp(false);
  EXPECT_EQ(Settings::GetInt("LevelUp", -1), 0);
  EXPECT_FALSE(lm->IsLevelUp());
}

TEST_F(LevelManagerTest, AnEmptyListSpawnsNothingAndTheKeyNDoesNothing) {
  LevelManager* lm = Manager(0, 0, true);
  Frames(1);
  EXPECT_EQ(Spawned(lm), "none");
  Input::QueueKey(Key::N);
  Frames(2);
  EXPECT_EQ(Spawned(lm), "none");
  // Neither the failed spawn nor the N key may store anything: with no level to complete, no
  // session or level is counted.
  EXPECT_TRUE(Settings::All().empty());
}

// Content that breaks the rules is reported and played as a regular level that exists.
TEST_F(LevelManagerTest, BadContentFallsBackToAnExistingRegularLevel) {
  struct Case {
    const char* name;
    // Runs after the manager is filled in and before the frame that spawns, so it can spoil either
    // the manager's fields or the stored keys.
    std::function<void(LevelManager*)> setUp;
    const char* expected;
    const char* error;
  };
  // The first three cases store session 3, since the bonus settings only matter when a bonus is
  // due. The others spoil the index: 4 and 12 come down to the last entry, L3, and -1 goes up to
  // L0.
  const std::vector<Case> cases = {
      {"no bonus levels", [](LevelManager* lm) { Settings::SetInt("Session", 3); lm->bonusLevels.clear(); }, "L0",
       "bonusLevels is empty"},
      {"step 0", [](LevelManager* lm) { Settings::SetInt("Session", 3); lm->bonusLevelStep = 0; }, "L0", "below 1"},
      {"step -3", [](LevelManager* lm) { Settings::SetInt("Session", 3); lm->bonusLevelStep = -3; }, "L0", "below 1"},
      {"index one past the list", [](LevelManager*) { Settings::SetInt("LevelIndex", 4); }, "L3", "outside"},
      {"index past the list", [](LevelManager*) { Settings::SetInt("LevelIndex", 12); }, "L3", "outside"},
      {"negative index", [](LevelManager*) { Settings::SetInt("LevelIndex", -1); }, "L0", "makes no sense"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case's SaveLevel moved the stored progress on; carried over, it would make the next
    // case spawn something other than the level it expects.
    Settings::Open("");
    log.Clear();
    LevelManager* lm = Manager(4, 1, true);
    c.setUp(lm);
    Frames(1);
    EXPECT_EQ(Spawned(lm), c.expected);
    EXPECT_FALSE(lm->IsBonusLevel());
    EXPECT_TRUE(ErrorMentions(c.error));
    // Played as a regular level, it also counts as one when completed.
    int level = lm->GetLevel();
    lm->SaveLevel();
    EXPECT_EQ(lm->GetLevel(), level + 1);
    Engine::Destroy(lm->clonedLevel.Get());
    Engine::Destroy(lm->gameObject());
    Frames(1);
  }
}

TEST_F(LevelManagerTest, TooFewRandomCandidatesEndTheDrawWithTheOneThereIs) {
  struct Case {
    int randomIndex;
    int expected;
  };
  // With four levels, randomIndex 3 leaves only index 3, the one just played, and 4 and 9 leave
  // nothing at all. Each must end at 3 with an error: a draw that insisted on a different level
  // could never finish.
  for (Case c : {Case{3, 3}, Case{4, 3}, Case{9, 3}}) {
    SCOPED_TRACE(c.randomIndex);
    log.Clear();
    LevelManager* lm = Manager(4, c.randomIndex, false);
    Settings::SetInt("Level", 4);
    Settings::SetInt("LevelIndex", 3);
    lm->SaveLevel();
    EXPECT_EQ(lm->GetLevelIndex(), c.expected);
    EXPECT_TRUE(ErrorMentions("fewer than two levels"));
  }
}

TEST_F(LevelManagerTest, KeyNReplacesTheLevelAtOnceAndRecordsItAsCompleted) {
  LevelManager* lm = Manager(4, 1, true);
  Frames(1);
  // A reference kept to the old level shows that N destroys it, and does not merely point
  // clonedLevel at a new one.
  Ref<SceneObject> first = lm->clonedLevel;
  Input::QueueKey(Key::N);
  Frames(1);
  EXPECT_TRUE(first.IsNull());
  EXPECT_EQ(Spawned(lm), "L1");
  EXPECT_EQ(lm->GetLevel(), 2);
  EXPECT_EQ(lm->GetSession(), 2);
  EXPECT_TRUE(lm->IsLevelUp());
  Frames(2);
  EXPECT_EQ(Spawned(lm), "L1");  // only on the frame the key went down
}

TEST_F(LevelManagerTest, KeyNDuringABonusLevelBringsTheRegularLevelThatWaits) {
  Settings::SetInt("Session", 3);
  Settings::SetInt("Level", 3);
  Settings::SetInt("LevelIndex", 2);
  LevelManager* lm = Manager(4, 1, true);
  // The bonus list holds regular templates too, so a name such as "L2" does not tell which list a
  // level came from. The IsBonusLevel checks before and after the key do.
  lm->bonusLevels = {T("B0"), T("B1"), T("L0"), T("L1"), T("L2"), T("L3"), T("L4"), T("L5"), T("L6"), T("L7")};
  Frames(1);
  ASSERT_TRUE(lm->IsBonusLevel());
  Input::QueueKey(Key::N);
  Frames(1);
  EXPECT_EQ(Spawned(lm), "L2");
  EXPECT_FALSE(lm->IsBonusLevel());
  EXPECT_EQ(lm->GetLevel(), 3);
  EXPECT_EQ(lm->GetSession(), 4);
  EXPECT_TRUE(Errors().empty());
}

// A level that cannot be played (the grid's check says why) is reported and the next regular level that can
// be played is spawned instead, also for the N key; the stored progress is left alone.
// Stored counts that make no sense are reported and replaced by their first value; counts at the end of the
// 32-bit range stay there when a level is saved, instead of wrapping round to a negative level.
TEST_F(LevelManagerTest, NonsenseAndEndOfRangeCountsAreMended) {
  LevelManager* lm = Manager(4, 1, false);
  for (const auto& [key, stored, sound] : std::vector<std::tuple<const char*, int, int>>{
           {"Level", 0, 1}, {"Level", -5, 1}, {"Session", 0, 1}, {"LevelIndex", -3, 0}}) {
    SCOPED_TRACE(std::string(key) + " " + std::to_string(stored));
    log.Clear();
    Settings::SetInt(key, stored);
    // The keys are compared as strings because comparing two const char* would compare addresses.
    // Reading a count is what mends it: the next checks find the sound value both returned and
    // written back.
    const int read = std::string(key) == "Level" ? lm->GetLevel() : std::string(key) == "Session" ? lm->GetSession()
                                                                                                  : lm->GetLevelIndex();
    EXPECT_EQ(read, sound);
    EXPECT_EQ(Settings::GetInt(key, -99), sound);
    EXPECT_TRUE(ErrorMentions("makes no sense"));
  }
  const int most = std::numeric_limits<int32_t>::max();
  Settings::SetInt("Level", most);
  Settings::SetInt("Session", most);
  Settings::SetInt("LevelIndex", 2);
  Frames(1);
  // One more than 2147483647 does not fit in an int, so both counts must stay at the end of the
  // range.
  lm->SaveLevel();
  EXPECT_EQ(Settings::GetInt("Level", 0), most);
  EXPECT_EQ(Settings::GetInt("Session", 0), most);
}

TEST_F(LevelManagerTest, ALevelThatCannotBePlayedIsReportedAndTheNextPlayableOneServes) {
  // The check is static and shared by every manager, so the test puts the old one back when it is
  // done.
  const LevelManager::LevelCheck saved = LevelManager::levelCheck;
  // The check returns the reason a level cannot be played; an empty string lets it through.
  LevelManager::levelCheck = [](SceneObject& level) -> std::string {
    return level.name == "L1" || level.name == "L2" ? "no tower" : "";
  };
  Settings::SetInt("LevelIndex", 1);
  LevelManager* lm = Manager(4, 1, true);
  lm->checkPlayable = true;
  Frames(2);
  EXPECT_EQ(Spawned(lm), "L3");
  EXPECT_TRUE(ErrorMentions("level \"L1\" cannot be played: no tower"));
  EXPECT_TRUE(ErrorMentions("level \"L2\" cannot be played: no tower"));
  // Skipping from L1 to L3 is not progress, so the stored index still names L1. That is why N goes
  // on to index 2 and not past L3.
  EXPECT_EQ(Settings::GetInt("LevelIndex", -1), 1);
  EXPECT_EQ(Engine::Find("L1"), nullptr) << "the unplayable clones are gone";

  Input::QueueKey(Key::N);
  Frames(2);
  EXPECT_EQ(Spawned(lm), "L3") << "N: index 2 is next, and cannot be played";
  LevelManager::levelCheck = saved;
}

// A bonus level that cannot be played gives way to the regular level that waits, and that one counts as
// the regular level it is: completing it moves the progress on.
TEST_F(LevelManagerTest, ABrokenBonusLevelsReplacementIsARegularLevel) {
  const LevelManager::LevelCheck saved = LevelManager::levelCheck;
  LevelManager::levelCheck = [](SceneObject& level) -> std::string {
    // Both bonus levels are refused, so the result does not depend on which one is drawn.
    return level.name[0] == 'B' ? "no tower" : "";
  };
  Settings::SetInt("Session", 3);
  Settings::SetInt("Level", 3);
  Settings::SetInt("LevelIndex", 2);
  LevelManager* lm = Manager(4, 1, true);
  lm->checkPlayable = true;
  Frames(2);
  EXPECT_EQ(Spawned(lm), "L2");
  EXPECT_TRUE(ErrorMentions("cannot be played: no tower"));
  EXPECT_FALSE(lm->IsBonusLevel());
  // Session is still 3 here, a multiple of the step, so the save has to go by the level that was
  // spawned and not by the session: Level goes 3 to 4 and LevelIndex 2 to 3.
  lm->SaveLevel();
  EXPECT_EQ(lm->GetLevel(), 4);
  EXPECT_EQ(lm->GetLevelIndex(), 3);
  EXPECT_EQ(lm->GetSession(), 4);
  LevelManager::levelCheck = saved;
}

TEST_F(LevelManagerTest, ALevelWhoseFileIsEmptyOrBrokenIsReplacedByTheNext) {
  const LevelManager::LevelCheck saved = LevelManager::levelCheck;
  // This check passes everything, so the refusal of the first entry can only come from its
  // template failing to build.
  LevelManager::levelCheck = [](SceneObject&) { return std::string(); };
  LevelManager* lm = Manager(3, 1, false);
  lm->levels[0] = Template();  // what a missing, empty or malformed level file reads as
  lm->checkPlayable = true;
  Frames(2);
  EXPECT_EQ(Spawned(lm), "L1");
  EXPECT_TRUE(ErrorMentions("level \"(missing)\" cannot be played: the template could not be built"));
  LevelManager::levelCheck = saved;
}

TEST_F(LevelManagerTest, AForcedLevelIsPlayedWhateverTheProgressionSays) {
  // Session 1 is not a bonus session, yet the forced B1 is spawned and reported as a bonus level.
  LevelManager::forcedLevel = "B1";
  LevelManager* lm = Manager(4, 1, true);
  Frames(2);
  EXPECT_EQ(Spawned(lm), "B1");
  EXPECT_TRUE(lm->IsBonusLevel());
  // An unknown name is logged and the stored progression decides, which on a fresh install means
  // L0.
  LevelManager::forcedLevel = "Nowhere";
  LevelManager* other = Manager(4, 1, false);
  Frames(2);
  EXPECT_EQ(Spawned(other), "L0");
  EXPECT_TRUE(ErrorMentions("no level named \"Nowhere\""));
  // The forced name is static and would otherwise steer the managers of later tests.
  LevelManager::forcedLevel.clear();
}

// Past the list a level named after its number (baked into the content, or made) comes before the random
// pick; the progression's keys move as they always do, and a bonus session still plays a bonus level.
TEST_F(LevelManagerTest, PastTheListALevelNamedAfterItsNumberIsPlayed) {
  // Only levels 5 and 7 can be made; null for any other name means that no such level exists.
  engine->GetContent().SetTemplateMaker([](const std::string& name) -> nlohmann::json {
    if (name == "Level5" || name == "Level7") return {{"name", name}};
    return nullptr;
  });
  const struct {
    int level, session;
    const char* played;
  } cases[] = {{5, 1, "Level5"}, {7, 2, "Level7"}, {6, 4, "random"}, {7, 3, "bonus"}, {3, 1, "L2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("Level " + std::to_string(c.level) + ", Session " + std::to_string(c.session));
    Settings::SetInt("Level", c.level);
    // Within the list of four the index is the number less one. Past it, 3 stands in for an
    // earlier random pick, which is why level 6 ends up at L3.
    Settings::SetInt("LevelIndex", c.level <= 4 ? c.level - 1 : 3);
    Settings::SetInt("Session", c.session);
    LevelManager* lm = Manager(4, 1, true);
    // The prefix is joined with the level number, so level 5 asks for "Level5".
    lm->numberedLevels = "Level";
    Frames(2);
    const std::string spawned = Spawned(lm);
    if (std::string(c.played) == "random") {
      EXPECT_EQ(spawned, "L3") << "no level 6: the stored index, as a random pick left it";
    } else if (std::string(c.played) == "bonus") {
      EXPECT_THAT(spawned, ::testing::AnyOf("B0", "B1"));
    } else {
      EXPECT_EQ(spawned, c.played);
      EXPECT_FALSE(lm->IsBonusLevel());
    }
    Engine::Destroy(lm->gameObject());
    if (SceneObject* level = lm->clonedLevel.Get()) Engine::Destroy(level);
    Frames(1);
  }
  Settings::SetInt("Level", 5);
  Settings::SetInt("LevelIndex", 3);
  Settings::SetInt("Session", 1);
  LevelManager* lm = Manager(4, 1, false);
  Frames(2);
  EXPECT_EQ(Spawned(lm), "L3") << "without numberedLevels, the random pick as ever";
  lm->SaveLevel();
  EXPECT_EQ(lm->GetLevel(), 6);
  EXPECT_EQ(lm->GetSession(), 2);
  EXPECT_NE(lm->GetLevelIndex(), 3) << "the random index is drawn as ever, for when no level of that number exists";
}

}  // namespace
}  // namespace botyard::test

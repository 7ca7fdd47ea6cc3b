// The level bake's judge: the band the curve asks for, and each rule a candidate must meet.
#include <gmock/gmock.h>

#include "app/LevelBake.h"
#include "levelgen/LevelGenerator.h"

namespace botyard::test {
namespace {

TEST(LevelBakeTest, TheCurveFallsFromEightyPercentToAPlateauOfFiftyWithBreathers) {
  EXPECT_NEAR(LevelBake::CasualTarget(13), 0.8, 1e-9);
  EXPECT_NEAR(LevelBake::CasualTarget(40), 0.7, 1e-9) << "a breather";
  // Level 41 comes straight after the breather at 40 and is back at 0.5, so a breather lifts its
  // own level only. The judge's cases below are built around this target.
  EXPECT_NEAR(LevelBake::CasualTarget(41), 0.5, 1e-9);
  EXPECT_NEAR(LevelBake::CasualTarget(199), 0.5, 1e-9);
  // A breather's target may rise above the level before it, so a pair with a breather on either
  // side is skipped. Equal neighbours pass, since the curve may stay flat between two levels.
  for (int n = 14; n < 40; ++n)
    if (!LevelGenerator::IsBreather(n) && !LevelGenerator::IsBreather(n - 1)) {
      EXPECT_LE(LevelBake::CasualTarget(n), LevelBake::CasualTarget(n - 1)) << n;
    }
}

TEST(LevelBakeTest, ACandidateIsAcceptedOnlyInsideItsBandAndWithinEveryRule) {
  // Level 41: casual 50% ± 15.
  const BakeRates good{.runs = 20, .random = 0.05, .casual = 0.5, .greedy = 0.6, .expert = 1.0, .timeouts = 0,
                       .expertSeconds = 60};
  struct Case {
    const char* what;
    BakeRates rates;
    bool accepted;
  };
  // Works on a copy of the accepted rates, so a case differs from them only in what its change
  // sets, and a rejection can be put down to that alone.
  auto with = [&good](auto change) {
    BakeRates r = good;
    change(r);
    return r;
  };
  // Pairs of cases close in on a limit from both sides: greedy at 0.4 is 0.1 under casual and
  // passes, at 0.3 it is 0.2 under and fails. With 20 runs, 0.95 is 19 wins.
  const Case cases[] = {
      {"in its band", good, true},
      {"casual at the band's top", with([](BakeRates& r) { r.casual = 0.65; }), true},
      {"casual just above", with([](BakeRates& r) { r.casual = 0.7; }), false},
      {"casual just below", with([](BakeRates& r) { r.casual = 0.3; }), false},
      {"greedy a little below casual", with([](BakeRates& r) { r.greedy = 0.4; }), true},
      {"greedy far below casual", with([](BakeRates& r) { r.greedy = 0.3; }), false},
      {"expert 19 of 20", with([](BakeRates& r) { r.expert = 0.95; }), true},
      {"expert 18 of 20", with([](BakeRates& r) { r.expert = 0.9; }), false},
      {"random one in ten", with([](BakeRates& r) { r.random = 0.1; }), true},
      {"random more", with([](BakeRates& r) { r.random = 0.15; }), false},
      {"a run that did not end", with([](BakeRates& r) { r.timeouts = 1; }), false},
      {"the expert done in 20 s", with([](BakeRates& r) { r.expertSeconds = 20; }), false},
      {"the expert needing 150 s", with([](BakeRates& r) { r.expertSeconds = 150; }), false},
  };
  for (const Case& c : cases) {
    const BakeVerdict v = LevelBake::Judge(41, c.rates);
    EXPECT_EQ(v.accepted, c.accepted) << c.what << ": " << v.why;
    // Zero distance, an empty reason and acceptance must go together.
    EXPECT_EQ(v.distance == 0, c.accepted) << c.what;
    EXPECT_EQ(v.why.empty(), c.accepted) << c.what;
  }
  // The nearer a rejected candidate, the smaller its distance: the best of them is the one kept.
  EXPECT_LT(LevelBake::Judge(41, with([](BakeRates& r) { r.casual = 0.7; })).distance,
            LevelBake::Judge(41, with([](BakeRates& r) { r.casual = 0.9; })).distance);
  // Casual at 0.9 is 0.25 past the band's top of 0.65.
  EXPECT_LT(LevelBake::Judge(41, with([](BakeRates& r) { r.casual = 0.9; })).distance,
            LevelBake::Judge(41, with([](BakeRates& r) { r.expert = 0.5; })).distance)
      << "a broken rule weighs more than a band missed";
}

}  // namespace
}  // namespace botyard::test

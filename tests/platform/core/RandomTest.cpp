// The one seeded generator.
#include <gmock/gmock.h>

#include <set>

#include "platform/core/Random.h"

namespace botyard::test {
namespace {

// Compares raw 64-bit draws, so even a one-bit difference after reseeding shows.
TEST(RandomTest, TheSameSeedGivesTheSameNumbers) {
  Random::Seed(7);
  std::vector<uint64_t> a;
  for (int i = 0; i < 5; ++i) a.push_back(Random::Next());
  Random::Seed(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Next(), a[size_t(i)]);
  Random::Seed(8);
  EXPECT_NE(Random::Next(), a[0]);
}

TEST(RandomTest, IntegersExcludeTheUpperBoundAndFloatsIncludeBoth) {
  Random::Seed(3);
  std::set<int> seen;
  // The limits start at the opposite ends, so the first draw in [0, 1] replaces both.
  float lo = 1, hi = 0;
  // With 20000 draws, about 20 floats should land within 0.001 of each end, and missing one of the
  // four integers is practically impossible.
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(2, 6);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 6);
    seen.insert(v);
    float f = Random::Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  // An empty or reversed range returns its first argument instead of failing.
  EXPECT_EQ(Random::Range(5, 5), 5) << "a when b <= a";
  EXPECT_EQ(Random::Range(5, 1), 5);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, so negating
  // that literal would give a wider type.
  EXPECT_EQ(Random::Range(-2147483647 - 1, -2147483647 - 1), -2147483647 - 1);
}

TEST(RandomTest, SpheresColoursAndIdsStayInTheirRanges) {
  Random::Seed(5);
  for (int i = 0; i < 1000; ++i) {
    glm::vec3 p = Random::InsideUnitSphere();
    ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    glm::vec4 c = Random::ColorHSV(0, 1, 0.5f, 1, 0.5f, 1);
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(c[k], 0.0f);
      ASSERT_LE(c[k], 1.0f + 1e-6f);
    }
    ASSERT_EQ(c.w, 1.0f);
    // The largest of red, green and blue equals the value of an HSV colour, so the range 0.5 to 1
    // bounds it from below.
    ASSERT_GE(std::max({c.x, c.y, c.z}), 0.5f - 1e-6f) << "value at least 0.5";
  }
  std::string id = Random::UniqueId();
  EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
  EXPECT_NE(id, Random::UniqueId());
}

// Looks have their own stream: however many numbers a shake or a tint draws, the game's numbers stay the
// same, and the looks' numbers too follow the seed.
TEST(RandomTest, LooksNeverChangeTheGamesNumbers) {
  auto run = [](int looksDrawn) {
    Random::Seed(11);
    std::vector<uint64_t> out;
    for (int i = 0; i < 8; ++i) {
      // These draws fall between the game's draws, so a shared state would shift every number
      // after the first group.
      for (int k = 0; k < looksDrawn; ++k) Random::Looks().InsideUnitSphere();
      out.push_back(Random::Next());
    }
    out.push_back(Random::Looks().Next());
    return out;
  };
  const std::vector<uint64_t> quiet = run(0);
  const std::vector<uint64_t> busy = run(5);
  // The last entry comes from the looks' stream and depends on how much was drawn from it, so it
  // is left out here.
  EXPECT_TRUE(std::equal(quiet.begin(), quiet.end() - 1, busy.begin()));
  EXPECT_EQ(run(5).back(), busy.back());
  // With no looks drawn, these are the first numbers of each stream, and streams seeded alike
  // would make them equal.
  EXPECT_NE(quiet.front(), quiet.back()) << "two streams, not one";
}

// The autoplayer's draws: recorded runs and the levels baked from its win rates hold these exact numbers, so
// the float scaling must not slide over to the double one, which differs in the last bit a third of the time.
TEST(RandomTest, RangeSingleKeepsTheAutoplayersNumbers) {
  RandomStream stream(7 ^ 0xA5A5F00DC0FFEEull);
  const struct {
    float a, b, expected;
  } draws[] = {
      {-0.08f, 0.08f, -0x1.2dad7ap-4f},
      {-6.0f, 6.0f, -0x1.7f558p+0f},
      {0.22f, 0.32f, 0x1.06eb6p-2f},
      {0.005f, 0.02f, 0x1.a02658p-8f},
  };
  for (const auto& d : draws) EXPECT_EQ(stream.RangeSingle(d.a, d.b), d.expected) << d.a << ".." << d.b;
  EXPECT_EQ(stream.Next(), 0x36fcc81718b479f7ull);
}

}  // namespace
}  // namespace botyard::test

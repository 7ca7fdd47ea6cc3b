// A replay carried in a link comes back as the replay it was made from, and a link that was cut, changed or
// made up is refused in one line: never a crash, never a read past its end.
#include "flow/ReplayLink.h"

#include <string>

#include <gmock/gmock.h>

#include "platform/core/InputScript.h"
#include "platform/core/Time.h"

namespace botyard::test {
namespace {

constexpr const char* kBuild = "1.2.0+0123456789ab";

ReplayFile Sample() {
  ReplayFile r;
  r.build = kBuild;
  r.scene = "game";
  r.ask = "Level3";
  r.askHome = true;
  r.askStars = true;  // a won level played again for its stars
  r.askNumber = 3;
  r.level = "Level3";
  r.seed = 0xfedcba9876543210ull;
  r.outcome = "won";
  r.clock.time = 35.216666666666669;
  r.clock.fixedTime = 35.2;
  r.clock.frame = 2113;
  r.random = {1, 2, 0xffffffffffffffffull, 4};
  r.looks = {9, 0, 0, 7};
  r.settings = {{"Coin", 1250}, {"LevelUp", 3}, {"Debt", -2147483647 - 1}};
  r.width = 720;
  r.height = 1280;
  r.steps = {{1.0f / 60, 1800}, {0.0333f, 1}, {1.0f / 60, 40}, {Time::OnFrameGrid(66), 1}, {Time::OnFrameGrid(68), 2}};
  r.input = {R"({"t":35.5,"pointer":"down","x":540,"y":740})",
             R"({"t":35.516666666666666,"pointer":"move","x":541.25,"y":-3.5})",
             R"({"t":35.53333333333333,"pointer":"move","x":123.456789,"y":99999.9})",  // off the quarter-pixel grid
             R"({"t":35.53333333333333,"pointer":"up"})",
             R"({"t":36.1,"pointer":"down","x":0,"y":1920})",
             R"({"t":36.2,"pointer":"cancel"})",
             R"({"t":40,"key":"Escape"})"};
  return r;
}

TEST(ReplayLinkTest, ALinkComesBackAsTheReplayItWasMadeFrom) {
  const ReplayFile sent = Sample();
  const std::string link = ReplayLink::Encode(sent);
  EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
  for (const std::string& form : {link, "#replay=" + link, "replay=" + link,
                                  "https://example.org/botyard/index.html?seed=3#replay=" + link + "&x=1"}) {
    SCOPED_TRACE(form.substr(0, 40));
    ReplayFile got;
    std::string error;
    ASSERT_TRUE(ReplayLink::Decode(form, kBuild, got, &error)) << error;
    ReplayFile expected = sent;
    // Only the input's times move: down, by less than half the shortest frame, so that each falls due in the
    // frame it did.
    InputScript a, b;
    ASSERT_TRUE(sent.Script(a, nullptr));
    ASSERT_TRUE(got.Script(b, nullptr));
    ASSERT_EQ(a.Events().size(), b.Events().size());
    for (size_t i = 0; i < a.Events().size(); ++i) {
      const auto &x = a.Events()[i], &y = b.Events()[i];
      EXPECT_LE(y.t, x.t + 1e-9) << i;
      EXPECT_GT(y.t, x.t - 0.5 / 60) << i;
      EXPECT_EQ(x.kind, y.kind) << i;
      EXPECT_EQ(x.hasPosition, y.hasPosition) << i;
      EXPECT_EQ(x.position, y.position) << i;  // exactly, on the grid or off it
      EXPECT_EQ(x.key, y.key) << i;
    }
    got.input = expected.input;
    EXPECT_EQ(got.Text(), expected.Text());
  }
}

TEST(ReplayLinkTest, ALinkThatIsNotAReplayIsRefusedInOneLine) {
  const std::string link = ReplayLink::Encode(Sample());
  std::string bytes;
  ASSERT_TRUE(ReplayLink::FromBase64Url(link, bytes));
  auto forged = [](std::string b) { return ReplayLink::Base64Url(b); };
  // The build's name is the first field: its bytes are 1 (format), the length, then the name.
  std::string otherBuild = bytes;
  otherBuild[2] = '9';
  std::string otherFormat = bytes;
  otherFormat[0] = char(ReplayLink::kFormat + 1);
  // A count of events no link can hold, where the count of events begins (found by encoding none).
  ReplayFile none = Sample();
  none.input.clear();
  std::string head;
  ASSERT_TRUE(ReplayLink::FromBase64Url(ReplayLink::Encode(none), head));
  head.pop_back();  // the count of zero events
  const std::string hugeCount = head + std::string("\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 10);
  const std::string overlong = head + std::string(11, '\xff');
  struct Case {
    std::string name, link, mentions;
  };
  const Case cases[] = {
      {"empty", "", "empty"},
      {"empty-fragment", "#replay=", "empty"},
      {"bad-base64", link.substr(0, 20) + "+/=" + link.substr(20), "not base64url"},
      {"bad-length", link.substr(0, 4 * (link.size() / 4)) + "A", "not base64url"},
      {"oversized", std::string(ReplayLink::kMaxText + 1, 'A'), "longer than"},
      {"truncated", link.substr(0, 4 * (link.size() / 8)), "cut short"},
      {"trailing-bytes", forged(bytes + "xyz"), "bytes past its end"},
      {"other-build", forged(otherBuild), "recorded by build 9.2.0+0123456789ab"},
      {"other-format", forged(otherFormat), "another format"},
      {"absurd-event-count", forged(hugeCount), "more input events than it holds"},
      {"varint-past-64-bits", forged(overlong), "more input events than it holds"},
      {"not-a-replay", "aGVsbG8gd29ybGQ", "another format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayFile got;
    std::string error;
    EXPECT_FALSE(ReplayLink::Decode(c.link, kBuild, got, &error));
    EXPECT_THAT(error, ::testing::StartsWith("replay link: "));
    EXPECT_THAT(error, ::testing::HasSubstr(c.mentions));
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  // Cut anywhere, or any byte changed to any value: refused or read as a replay, never past its bytes.
  for (size_t n = 0; n < bytes.size(); ++n) {
    ReplayFile got;
    std::string error;
    EXPECT_FALSE(ReplayLink::Decode(forged(bytes.substr(0, n)), kBuild, got, &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
  for (size_t i = 0; i < bytes.size(); ++i)
    for (int v : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      std::string b = bytes;
      b[i] = char(v);
      ReplayFile got;
      std::string error;
      if (!ReplayLink::Decode(forged(b), kBuild, got, &error)) {
        EXPECT_FALSE(error.empty()) << i;
      }
    }
}

}  // namespace
}  // namespace botyard::test

// The clipboard: a copy reaches the backend the front end installed (a page link marked as one) and the
// trace, whether or not anything took it; with no backend (headless) nothing is copied.
#include "platform/services/Clipboard.h"

#include <gtest/gtest.h>

#include "tests/platform/services/ServicesFixture.h"

namespace botyard::test {
namespace {

struct Taken : ClipboardBackend {
  bool Copy(const std::string& text, bool pageLink) override {
    got.emplace_back(text, pageLink);
    return refuse.empty() || text != refuse;
  }
  std::vector<std::pair<std::string, bool>> got;
  std::string refuse;
};

TEST_F(ServicesTest, ACopyReachesTheBackendAndTheTrace) {
  EXPECT_FALSE(Clipboard::Copy("before any backend"));
  Taken backend;
  backend.refuse = "too long";
  Clipboard::SetBackend(&backend);
  EXPECT_TRUE(Clipboard::Copy("plain"));
  EXPECT_TRUE(Clipboard::CopyPageLink("index.html#replay=AAAA"));
  EXPECT_FALSE(Clipboard::Copy("too long"));
  Clipboard::SetBackend(nullptr);
  EXPECT_FALSE(Clipboard::Copy("after"));
  EXPECT_EQ(backend.got, (std::vector<std::pair<std::string, bool>>{
                             {"plain", false}, {"index.html#replay=AAAA", true}, {"too long", false}}));
  Trace::Close();
  const auto lines = TraceLines(tracePath, "clipboard");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"text", "before any backend"}, {"copied", false}}));
  EXPECT_EQ(lines[1], (nlohmann::json{{"text", "plain"}, {"copied", true}}));
  EXPECT_EQ(lines[3], (nlohmann::json{{"text", "too long"}, {"copied", false}}));
}

}  // namespace
}  // namespace botyard::test

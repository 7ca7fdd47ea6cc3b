#pragma once
// Services tests run with a trace open and a data folder of their own, both read back line by line.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {

// Only the lines of one kind, without the time stamps.
inline std::vector<nlohmann::json> TraceLines(const std::string& path, const std::string& kind) {
  std::vector<nlohmann::json> out = ParsedTrace::Read(path).OfKind(kind);
  for (nlohmann::json& line : out)
    for (const char* stamp : {"t", "frame", "kind"}) line.erase(stamp);
  return out;
}

class ServicesTest : public RenderTest {
 protected:
  ServicesTest() : RenderTest({.content = TestContent("platform/render/content"), .dataFolder = true}) {
    std::string error;
    EXPECT_TRUE(Trace::Open(tracePath, &error)) << error;
  }
  ~ServicesTest() override { Trace::Close(); }

  const TestFolder traceFolder{"services-trace"};
  const std::string folder = DataDir().string();
  const std::string tracePath = (traceFolder / "trace.jsonl").string();
};

}  // namespace botyard::test

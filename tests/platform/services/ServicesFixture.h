#pragma once
// Services tests run with a trace open and a data folder of their own, both read back line by line.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "tests/platform/render/RenderFixture.h"

namespace botyard::test {

// Only the lines of one kind, without the time stamps.
inline std::vector<nlohmann::json> TraceLines(const std::string& path, const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (nlohmann::json& line : ReadJsonLines(path)) {
    if (line.value("kind", "") != kind) continue;
    for (const char* stamp : {"t", "frame", "kind"}) line.erase(stamp);
    out.push_back(std::move(line));
  }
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

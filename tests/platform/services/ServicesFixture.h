#pragma once
// Services tests run with a trace open and a data folder of their own, both read back line by line.
#include <filesystem>

#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/core/Trace.h"
#include "tests/platform/render/RenderFixture.h"

namespace botyard::test {

inline std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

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
  ServicesTest() {
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder + "/analytics.jsonl");
    std::string error;
    EXPECT_TRUE(DataFolder::Set(folder, &error)) << error;
    EXPECT_TRUE(Trace::Open(tracePath, &error)) << error;
  }
  ~ServicesTest() override {
    Trace::Close();
    // The data folder is process-wide; later tests find it as it was, or at least existing.
    std::string error;
    if (!savedFolder.empty()) DataFolder::Set(savedFolder, &error);
    else std::filesystem::create_directories(folder);
  }

  const std::string savedFolder = DataFolder::Path();
  // Named after the test and the process: ctest runs tests in parallel processes.
  const std::string unique = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                             std::to_string(::getpid());
  const std::string folder = ::testing::TempDir() + "botyard-services-" + unique;
  const std::string tracePath = ::testing::TempDir() + "botyard-services-trace-" + unique + ".jsonl";
};

}  // namespace botyard::test

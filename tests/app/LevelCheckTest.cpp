// The app wires the grid's level check into the flow at start-up: a shipped level broken in the content
// (its tower gone) is named on stderr and the next playable level is played instead of a field that never ends.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

TEST(LevelCheckTest, TheGameRefusesALevelWithoutATower) {
  const TestFolder dir{"level-check"};
  fs::copy(BOTYARD_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  const fs::path file = dir / "content/levels/Level1.json";
  nlohmann::json level = nlohmann::json::parse(std::ifstream(file));
  auto& children = level["children"];
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](const nlohmann::json& c) { return c.value("name", "") == "Tower1"; }),
                 children.end());
  std::ofstream(file) << level.dump();
  dir.Write("data/settings.json", R"({"LevelUp":1})");

  const GameRun run = RunGame("--headless --scene game --level Level1 --seconds 1 --content " +
                                  (dir / "content").string() + " --data-dir " + (dir / "data").string(),
                              dir);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_THAT(run.err, ::testing::HasSubstr("level \"Level1\" cannot be played: no tower (TowerController)"));
}

}  // namespace
}  // namespace botyard::test

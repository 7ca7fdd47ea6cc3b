// The language a run speaks: --language, else the player's stored choice, else the first of the system's
// preferred languages the game has, else English; a headless run is told the system's by
// --system-languages only (the browser's page passes navigator.languages that way).
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Strings.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// The loading screen's label, as the run's first frame shows it.
std::string LoadingLabel(const TestFolder& folder) {
  for (const nlohmann::json& line : ReadJsonLines(folder / "trace.jsonl"))
    if (line.value("kind", "") == "watch" && line.value("object", "") == "Canvas/LoadingBar/Label")
      return line.value("value", "");
  return "<none>";
}

TEST(LanguageRunTest, TheChoiceComesFromTheOptionThenTheStoredOneThenTheSystemThenEnglish) {
  struct Case {
    const char* what;
    int32_t stored;  // 0: none
    const char* args;
    const char* label;
  };
  const Case cases[] = {
      {"nothing said: English", 0, "", "LOADING"},
      {"the system's first the game has", 0, "--system-languages xx-YY,de-AT,fr", "LADEN"},
      {"a stored choice before the system's", Strings::Pack("ru"), "--system-languages de", "ЗАГРУЗКА"},
      {"a stored language the game lacks: the system's", Strings::Pack("xx"), "--system-languages pl", "ŁADOWANIE"},
      {"a stored value that is no language: English", -7, "--system-languages zz", "LOADING"},
      {"--language over everything", Strings::Pack("ru"), "--language it --system-languages de", "CARICAMENTO"},
  };
  for (const Case& c : cases) {
    const TestFolder folder("language");
    if (c.stored != 0) folder.Write("data/settings.json", "{\"Language\": " + std::to_string(c.stored) + "}");
    else folder.Write("data/.keep", "");
    const GameRun run = RunGame("--headless --seconds 0.1 --data-dir " + (folder / "data").string() + " --trace " +
                                    (folder / "trace.jsonl").string() + " --watch UiText.text " + c.args,
                                folder);
    ASSERT_EQ(run.code, 0) << c.what << ": " << run.err;
    EXPECT_EQ(LoadingLabel(folder), c.label) << c.what;
  }
}

TEST(LanguageRunTest, ALanguageTheGameLacksIsRefusedInOneLine) {
  const TestFolder folder("language");
  const GameRun run = RunGame("--headless --seconds 0.1 --language xx", folder);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "botyard: --language: no language \"xx\" (the game has en, es, pt-BR, fr, de, it, ru, tr, pl, id)\n");
}

}  // namespace
}  // namespace botyard::test

// The settings' language row: each tap goes on to the next language, by its own name, and every text on the
// screen follows at once, those the code set included (a switch's OFF, the game-over cause under the panel);
// the choice is kept for the next start, and larger text is a switch of the same panel.
#include "screens/LanguageChoice.h"

#include "flow/GameManager.h"
#include "flow/LossCause.h"
#include "platform/core/Strings.h"
#include "screens/GameOverPanel.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

class LanguageChoiceTest : public ScreensTest {
 protected:
  ~LanguageChoiceTest() override {
    Strings::Use("en");
    UiText::textScale = 1.0f;
  }
  void OpenSettings() {
    Load("game");
    Frames(2);
    At("Canvas/SettingsPanel")->SetActive(true);
    Frames(60);  // the rows have popped in
  }
  static constexpr const char* kRows = "Canvas/SettingsPanel/Sheet/Sound/";
};

TEST_F(LanguageChoiceTest, ATapGoesOnToTheNextLanguageAndEveryTextFollows) {
  StartEngine();
  OpenSettings();
  At("Canvas/GameOverPanel")->SetActive(true);  // under the settings, its cause set by code
  GameManager::Instance()->lossCause = LossCause::TowerDestroyed;
  At("Canvas/GameOverPanel")->GetComponent<GameOverPanel>()->ShowVerdict();
  Tap(std::string(kRows) + "Music");
  ASSERT_EQ(Text(std::string(kRows) + "Language/Body/Label"), "English");
  ASSERT_EQ(Text(std::string(kRows) + "Music/Body/Label"), "MUSIC OFF");

  Tap(std::string(kRows) + "Language");
  EXPECT_EQ(Strings::Current(), "es");
  EXPECT_EQ(Text(std::string(kRows) + "Language/Body/Label"), "Español");
  EXPECT_EQ(Text("Canvas/SettingsPanel/Sheet/Title"), "AJUSTES") << "a text the content names by key";
  EXPECT_EQ(Text(std::string(kRows) + "Music/Body/Label"), "MÚSICA NO") << "a text the code set";
  EXPECT_EQ(Text("Canvas/GameOverPanel/Card/Cause"), "TORRE DESTRUIDA") << "the panel under the settings";
  EXPECT_EQ(Text("Canvas/HomePanel/PlayButton/Body/Label"), "JUGAR") << "an inactive panel's texts";
  EXPECT_EQ(Settings::GetInt(Strings::kLanguageKey), Strings::Pack("es"));

  // Round the list and back to English: ten taps in all.
  std::vector<std::string> seen{"en", "es"};
  for (int i = 0; i < 9; ++i) {
    Tap(std::string(kRows) + "Language");
    seen.push_back(Strings::Current());
  }
  std::vector<std::string> expected = Strings::Languages();
  expected.push_back("en");
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Text(std::string(kRows) + "Language/Body/Label"), "English");
  EXPECT_EQ(Text(std::string(kRows) + "Music/Body/Label"), "MUSIC OFF");
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LanguageChoiceTest, TheChoiceAndLargerTextAreKeptForTheNextStart) {
  StartEngine();
  OpenSettings();
  Tap(std::string(kRows) + "Language");
  Tap(std::string(kRows) + "Language");  // pt-BR
  Tap(std::string(kRows) + "LargeText");
  EXPECT_EQ(UiText::textScale, UiText::kLargeTextScale);
  EXPECT_EQ(Text(std::string(kRows) + "LargeText/Body/Label"), "LETRA XL: SIM");

  Strings::Use("en");
  UiText::textScale = 1.0f;
  StartEngine();  // the stored settings again, as the game starts
  EXPECT_EQ(Strings::Choose(Settings::GetInt(Strings::kLanguageKey, 0), {"de-DE"}), "pt-BR");
  UiText::UseStoredSize();
  EXPECT_EQ(UiText::textScale, UiText::kLargeTextScale);
  OpenSettings();
  EXPECT_EQ(Text(std::string(kRows) + "LargeText/Body/Label"), "BIG TEXT ON");
  Tap(std::string(kRows) + "LargeText");
  EXPECT_EQ(UiText::textScale, 1.0f);
}

}  // namespace
}  // namespace botyard::test

// The string table: every shipped language has every text, with the same placeholders and the plural forms
// its numbers need; numbers are written and plurals picked as each language does; the language follows the
// player's stored choice, then the system's, then English; a text that is missing shows in English.
#include "platform/core/Strings.h"

#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// Checks the string table from two sides: the shipped language files are walked as data, and the
// plural, number, format and choice functions are run against tables of expected results. The
// loaded table and the language in use are static state behind Strings, so the fixture loads the
// shipped files before each test and afterwards restores both them and English. Tests of Number,
// Format and Text therefore call Strings::Use first, while Plural, Choose and Pack take all they
// need as arguments. The last test loads a small folder of its own over the shipped table and
// relies on that teardown.
class StringsTest : public ::testing::Test {
 protected:
  void SetUp() override { Strings::Load(kShippedContent + "/strings"); }
  void TearDown() override {
    Strings::Load(kShippedContent + "/strings");
    Strings::Use("en");
  }
  // Being a member, it exists before SetUp runs, so errors from loading the shipped files are
  // captured too.
  LogCapture log;
};

// Only lower-case letters between braces count, so "{n}" gives "n" while "{N}" or "{n2}" is passed
// over. A set drops order and repeats: a translation may move a placeholder or use it twice.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> out;
  static const std::regex kPlaceholder(R"(\{([a-z]+)\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

// How many of 0..2000 fall in a category: a form whose category holds one number only may leave "{n}" out.
int NumbersIn(const std::string& code, const std::string& category) {
  int count = 0;
  // A category first met at a million, like the Spanish Many, counts 0 here and not 1, so its form
  // must still show the number.
  for (int n = 0; n <= 2000; ++n) count += PluralName(Strings::Plural(code, n)) == category;
  return count;
}

TEST_F(StringsTest, EveryLanguageHasEveryTextWithTheSamePlaceholdersAndItsPluralForms) {
  ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
  // Compared as a vector, so order counts as well; shipping another language means extending this
  // list.
  const std::vector<std::string> expected{"en", "es", "pt-BR", "fr", "de", "it", "ru", "tr", "pl", "id"};
  ASSERT_EQ(Strings::Languages(), expected);
  const Strings::Table* en = Strings::Find("en");
  ASSERT_NE(en, nullptr);
  // Gathered and shown together at the end, so one run lists every faulty text instead of stopping
  // at the first.
  std::vector<std::string> problems;
  for (const std::string& code : Strings::Languages()) {
    const Strings::Table* table = Strings::Find(code);
    // A name equal to the code counts as no name.
    EXPECT_FALSE(table->name.empty() || table->name == code) << code << ": its own name";
    std::set<std::string> needed;
    for (PluralCategory c : Strings::Categories(code)) needed.insert(PluralName(c));
    for (const auto& [key, entry] : table->strings)
      if (!en->strings.count(key)) problems.push_back(code + ": " + key + " is not an English text");
    for (const auto& [key, english] : en->strings) {
      const auto it = table->strings.find(key);
      if (it == table->strings.end()) {
        problems.push_back(code + ": no " + key);
        continue;
      }
      const Strings::Entry& entry = it->second;
      std::set<std::string> want;
      // The union over the English forms, because one form alone may lack a placeholder: "NEW
      // STAR!" has none, but the form for other numbers has {n}, so {n} is wanted.
      for (const auto& [form, text] : english.forms) for (const std::string& p : Placeholders(text)) want.insert(p);
      if (entry.plural != english.plural) {
        problems.push_back(code + ": " + key + (english.plural ? " needs plural forms" : " has plural forms"));
        continue;
      }
      std::set<std::string> forms;
      for (const auto& [form, text] : entry.forms) {
        forms.insert(form);
        std::set<std::string> got = Placeholders(text);
        // English One holds only 1, so "NEW STAR!" passes as if it had {n}. Russian One also holds
        // 21, so its count is above 1 and the form must spell {n} out.
        if (entry.plural && !got.count("n") && NumbersIn(code, form) == 1) got.insert("n");
        if (got != want) problems.push_back(code + ": " + key + "." + form + " \"" + text + "\": other placeholders");
        if (text.empty()) problems.push_back(code + ": " + key + " is empty");
      }
      // Set equality catches a missing form and also a surplus one that no number would pick.
      if (entry.plural && forms != needed) problems.push_back(code + ": " + key + ": not the forms the language's numbers need");
    }
  }
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << all;
}

TEST_F(StringsTest, PluralsFollowEachLanguagesRules) {
  struct Case {
    const char* code;
    int64_t n;
    PluralCategory want;
  };
  using P = PluralCategory;
  // The Russian rows probe the exceptions: 21 and 1001 take One but 11 and 111 take Many, and -21
  // goes by its size without the sign. Polish differs at 21, which is Many.
  const Case cases[] = {
      {"en", 0, P::Other},   {"en", 1, P::One},     {"en", 2, P::Other},    {"de", 1, P::One},
      {"tr", 1, P::One},     {"tr", 5, P::Other},   {"es", 0, P::Other},    {"es", 1, P::One},
      {"es", 1000000, P::Many}, {"it", 2000000, P::Many}, {"it", 1000001, P::Other},
      {"fr", 0, P::One},     {"fr", 1, P::One},     {"fr", 2, P::Other},    {"fr", 1000000, P::Many},
      {"pt-BR", 0, P::One},  {"pt-BR", 2, P::Other},
      {"ru", 0, P::Many},    {"ru", 1, P::One},     {"ru", 2, P::Few},      {"ru", 4, P::Few},
      {"ru", 5, P::Many},    {"ru", 11, P::Many},   {"ru", 12, P::Many},    {"ru", 21, P::One},
      {"ru", 22, P::Few},    {"ru", 111, P::Many},  {"ru", 1001, P::One},   {"ru", -21, P::One},
      {"pl", 1, P::One},     {"pl", 2, P::Few},     {"pl", 5, P::Many},     {"pl", 12, P::Many},
      {"pl", 21, P::Many},   {"pl", 22, P::Few},    {"pl", 0, P::Many},
      {"id", 1, P::Other},   {"id", 7, P::Other},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PluralName(Strings::Plural(c.code, c.n)), std::string(PluralName(c.want))) << c.code << " " << c.n;
}

TEST_F(StringsTest, NumbersAreGroupedAsEachLanguageWritesThem) {
  struct Case {
    const char* code;
    int64_t n;
    const char* want;
  };
  // The separators written as escapes are no-break spaces, the French one narrow, so a number
  // can't split across lines. INT64_MIN is here because its magnitude does not fit in int64_t, so
  // plain negation would overflow.
  const Case cases[] = {
      {"en", 0, "0"},
      {"en", 999, "999"},
      {"en", 1234, "1,234"},
      {"en", -1234567, "-1,234,567"},
      {"de", 1000000, "1.000.000"},
      {"es", 1234, "1234"},  // four digits stay whole
      {"es", 12345, "12.345"},
      {"pl", 1234, "1234"},
      {"pl", 12345, "12\u00a0345"},
      {"ru", 1234, "1\u00a0234"},
      {"fr", 1234567, "1\u202f234\u202f567"},
      {"pt-BR", 2500, "2.500"},
      {"id", 2500, "2.500"},
      {"en", INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Strings::Use(c.code));
    EXPECT_EQ(Strings::Number(c.n), c.want) << c.code << " " << c.n;
  }
}

TEST_F(StringsTest, FormatFillsPlaceholdersAndPicksThePluralForm) {
  struct Case {
    const char* code;
    const char* key;
    int64_t n;
    const char* want;
  };
  // The number both picks the form and is written in the language's grouping, as 1500 shows;
  // French 0 takes the singular.
  const Case cases[] = {
      {"en", "complete.newStars", 1, "NEW STAR!"},
      {"en", "complete.newStars", 3, "3 NEW STARS!"},
      {"en", "complete.newStars", 1500, "1,500 NEW STARS!"},
      {"ru", "complete.newStars", 21, "21 НОВАЯ ЗВЕЗДА!"},
      {"ru", "complete.newStars", 3, "3 НОВЫЕ ЗВЕЗДЫ!"},
      {"ru", "complete.newStars", 12, "12 НОВЫХ ЗВЁЗД!"},
      {"pl", "chest.keysFree", 3, "+3 KLUCZE  ZA DARMO"},
      {"pl", "chest.keysFree", 5, "+5 KLUCZY  ZA DARMO"},
      {"fr", "map.starsToChest", 0, "Encore 0 étoile pour un coffre"},
      {"en", "map.starsToChest", 1, "1 more star for a chest visit"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Strings::Use(c.code));
    EXPECT_EQ(Strings::Format(c.key, {{"n", c.n}}), c.want) << c.code << " " << c.key << " " << c.n;
  }
  Strings::Use("de");
  // The price arrives as finished text, grouped under the German chosen just above, and is
  // inserted unchanged.
  EXPECT_EQ(Strings::Format("skins.buy", {{"price", Strings::Number(1200)}}), "KAUFEN 1.200");
}

TEST_F(StringsTest, TheStoredChoiceComesFirstThenTheSystemsThenEnglish) {
  struct Case {
    int32_t stored;
    std::vector<std::string> system;
    const char* want;
  };
  // A stored 0 means no choice was made. System entries are tried in order, so "xx" is passed over
  // and "fr-CA" falls back to "fr".
  const Case cases[] = {
      {0, {"de-AT", "en-US"}, "de"},
      {0, {"pt_PT"}, "pt-BR"},  // the nearest shipped Portuguese
      {0, {"pt-BR"}, "pt-BR"},
      {0, {"xx", "fr-CA"}, "fr"},
      {0, {"tr_TR.UTF-8"}, "tr"},
      {0, {"C", ""}, "en"},
      {0, {}, "en"},
      {Strings::Pack("ru"), {"de"}, "ru"},
      {Strings::Pack("pt-BR"), {"de"}, "pt-BR"},
      {Strings::Pack("xx"), {"pl-PL"}, "pl"},  // not a shipped language: the system's
      {-5, {"zz"}, "en"},                      // not a language at all
      {0x41424344, {}, "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(Strings::Choose(c.stored, c.system), c.want) << c.stored;
  for (const std::string& code : Strings::Languages()) EXPECT_EQ(Strings::Unpack(Strings::Pack(code)), code);
  // A code that does not fit gives 0, the same value as no stored choice.
  EXPECT_EQ(Strings::Pack("too-long"), 0);
}

TEST_F(StringsTest, AMissingTextShowsInEnglishOrAsItsKeyAndIsReported) {
  const TestFolder folder("strings");
  // "broken" is listed but its file is cut off, and "xx" lacks "b": one fault drops a whole
  // language, the other a single text.
  folder.Write("languages.json", R"(["en", "xx", "broken"])");
  folder.Write("en.json", R"({"name": "English", "strings": {"a": "A", "b": "B {n}"}})");
  folder.Write("xx.json", R"({"name": "Xx", "strings": {"a": "AX"}})");
  folder.Write("broken.json", R"({"name": "Broken", "strings": )");
  Strings::Load(folder.Path());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("broken.json"), std::string::npos) << log.Errors()[0];
  // The unparsable language is left out while the others still load.
  EXPECT_EQ(Strings::Languages(), (std::vector<std::string>{"en", "xx"}));
  EXPECT_FALSE(Strings::Use("broken"));
  ASSERT_TRUE(Strings::Use("xx"));
  EXPECT_EQ(Strings::Text("a"), "AX");
  EXPECT_EQ(Strings::Format("b", {{"n", 2}}), "B 2");
  EXPECT_EQ(Strings::Text("c"), "c");
  // Asked for twice on purpose, for the count below.
  EXPECT_EQ(Strings::Text("c"), "c");
  // One error from the load and one for "c"; showing "b" in English added none.
  ASSERT_EQ(log.Errors().size(), 2u) << "reported once";
  EXPECT_NE(log.Errors()[1].find("\"c\""), std::string::npos);
}

}  // namespace
}  // namespace botyard::test

#pragma once
// The string table: every text the screens show, by key, in each language the content ships
// (content/strings/<code>.json, listed in languages.json), with numbers written and plurals chosen the way
// each language does. One language is current; a text set by the game goes through Text or Format.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Event.h"

namespace botyard {

class LoadContext;

// CLDR plural categories (only those the shipped languages use for whole numbers).
enum class PluralCategory { Zero, One, Two, Few, Many, Other };
const char* PluralName(PluralCategory c);

struct StringArg {
  std::string name;
  std::variant<int64_t, std::string> value;
  StringArg(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  StringArg(std::string n, int v) : name(std::move(n)), value(int64_t(v)) {}
  StringArg(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
};

class Strings {
 public:
  // The player's choice in the settings store: a language code packed into the integer (0: follow the
  // system).
  static constexpr const char* kLanguageKey = "Language";
  static constexpr const char* kFallback = "en";

  struct Entry {
    std::map<std::string, std::string> forms;  // plural category name -> text; a plain text is "other"
    bool plural = false;
  };
  struct Table {
    std::string code;
    std::string name;                  // in the language itself ("Deutsch")
    std::string groupSeparator = ",";  // between groups of three digits
    int minimumGroupingDigits = 1;     // 2: four-digit numbers stay whole ("1234", "12 345")
    std::map<std::string, Entry> strings;
  };

  // Reads every language listed in <folder>/languages.json; problems are reported as content errors and
  // the languages that read stay. Keeps the current language when it is still there, else English.
  static void Load(const std::filesystem::path& folder);
  static void Clear();
  static const std::vector<std::string>& Languages() { return order_; }
  static const Table* Find(const std::string& code);
  static const std::string& Current() { return current_; }
  // False (and nothing changes) for a language the table does not have. Texts already set stay as they
  // are: whoever changes the language on a running scene sets them again (UiText::RelabelAll), then raises
  // Changed.
  static bool Use(const std::string& code);

  // The current language's text of `key`; English when that language lacks it, the key itself when
  // English does too (reported once: a content error).
  static std::string Text(const std::string& key);
  // Text with "{name}" placeholders filled: numbers written the language's way, and the plural form picked
  // by the argument "n" when the entry has forms.
  static std::string Format(const std::string& key, const std::vector<StringArg>& args);
  static std::string Number(int64_t n);
  static bool Has(const std::string& key) { return fallback_ && fallback_->strings.count(key) > 0; }

  static PluralCategory Plural(std::string_view code, int64_t n);
  // The categories a language's whole numbers fall in: what every plural entry of it must give.
  static std::vector<PluralCategory> Categories(std::string_view code);
  static std::string FormatNumber(const Table& table, int64_t n);

  // The shipped language that best serves a list of preferred locales ("de-AT", "pt_BR", "en-US"), in
  // order; empty when none does.
  static std::string Match(const std::vector<std::string>& preferred);
  // The stored choice when it names a shipped language, else the system's best match, else English.
  static std::string Choose(int32_t stored, const std::vector<std::string>& system);
  static int32_t Pack(const std::string& code);
  static std::string Unpack(int32_t packed);

  // The authored "key" field of a text component: the key kept, the text set from it, and a key the table
  // lacks reported as a content error.
  static void ReadKey(const nlohmann::json& j, LoadContext& ctx, std::string& key, std::string& text);

  // Raised once the language changed and the keyed texts are set again: texts set by code are set again.
  static inline Event<> Changed;

 private:
  static std::string Fill(const Table& table, const Entry& entry, const std::vector<StringArg>& args);
  static inline std::map<std::string, Table> tables_;
  static inline std::vector<std::string> order_;
  static inline std::string current_ = kFallback;
  static inline const Table* table_ = nullptr;
  static inline const Table* fallback_ = nullptr;
  static inline std::map<std::string, bool> reported_;
};

}  // namespace botyard

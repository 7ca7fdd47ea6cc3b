/*
 * Turns string keys into displayable text in the current language, with English behind it. Load
 * reads the tables and then aims two pointers into them, table_ for the current language and
 * fallback_ for English; Format looks a key up through both before Fill picks the plural form and
 * puts in the arguments. This is static state shared by all callers, and Load or Clear invalidates
 * table pointers that Find has handed out. Choose decodes the stored language with Unpack, and
 * otherwise lets Match compare the system's locales with the languages that loaded.
 */
#include "platform/core/Strings.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"

namespace botyard {

namespace {

using json = nlohmann::json;

std::string Primary(std::string_view code) {
  std::string p;
  for (char c : code) {
    if (c == '-' || c == '_') break;
    p += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return p;
}

// "pt_br" and "PT-BR" are both "pt-BR"; anything after a '.' or '@' (a POSIX locale's encoding) is dropped.
std::string Canonical(std::string_view locale) {
  std::string out;
  bool region = false;
  for (char c : locale) {
    if (c == '.' || c == '@') break;
    if (c == '_' || c == '-') {
      out += '-';
      region = true;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    out += char(region ? std::toupper(u) : std::tolower(u));
  }
  return out;
}

bool ReadTable(const std::filesystem::path& file, const std::string& code, Strings::Table& table) {
  LoadContext ctx(nullptr, "strings/" + file.filename().string());
  std::ifstream in(file, std::ios::binary);
  json j = json::parse(in, nullptr, false);
  if (!in.good() && !in.eof()) j = json();
  // With exceptions turned off, a failed parse gives a discarded value, which is no object either,
  // so broken syntax and a wrong shape end in the same report. A bad entry further down is only
  // reported and skipped.
  if (!j.is_object() || !j.contains("strings") || !j["strings"].is_object()) {
    ctx.Error("not a string table (an object with \"strings\")");
    return false;
  }
  table.code = code;
  table.name = j.value("name", code);
  if (const auto g = j.find("grouping"); g != j.end() && g->is_object()) {
    table.groupSeparator = g->value("separator", std::string(","));
    table.minimumGroupingDigits = std::max(1, g->value("minimumDigits", 1));
  }
  for (const auto& [key, value] : j["strings"].items()) {
    Strings::Entry entry;
    if (value.is_string()) {
      entry.forms["other"] = value.get<std::string>();
    } else if (value.is_object()) {
      entry.plural = true;
      for (const auto& [form, text] : value.items())
        if (text.is_string()) entry.forms[form] = text.get<std::string>();
        else ctx.Error(key + "." + form + ": not a text");
    } else {
      ctx.Error(key + ": neither a text nor plural forms");
      continue;
    }
    table.strings.emplace(key, std::move(entry));
  }
  return true;
}

}  // namespace

// The names are the keys of the plural forms in the language files, and the array is indexed by
// the enum's value, so both must keep the same order.
const char* PluralName(PluralCategory c) {
  static const char* const kNames[] = {"zero", "one", "two", "few", "many", "other"};
  return kNames[int(c)];
}

// current_ survives, which lets Load return to the language that was in use. The two pointers have
// to go together with the tables they point into.
void Strings::Clear() {
  tables_.clear();
  order_.clear();
  reported_.clear();
  table_ = fallback_ = nullptr;
}

void Strings::Load(const std::filesystem::path& folder) {
  Clear();
  LoadContext ctx(nullptr, "strings/languages.json");
  std::ifstream in(folder / "languages.json", std::ios::binary);
  const json list = in ? json::parse(in, nullptr, false) : json();
  if (!list.is_array()) {
    ctx.Error("missing, or not a list of language codes");
  } else {
    for (const json& c : list) {
      if (!c.is_string()) continue;
      const std::string code = c.get<std::string>();
      Table table;
      if (ReadTable(folder / (code + ".json"), code, table)) {
        tables_.emplace(code, std::move(table));
        order_.push_back(code);
      }
    }
  }
  // Without an English table fallback_ is null: missing keys then go unreported, and if the
  // current language is gone too, Format returns the bare key and Number uses its plain table.
  fallback_ = Find(kFallback);
  if (!Use(current_)) {
    current_ = kFallback;
    table_ = fallback_;
  }
}

const Strings::Table* Strings::Find(const std::string& code) {
  const auto it = tables_.find(code);
  return it == tables_.end() ? nullptr : &it->second;
}

bool Strings::Use(const std::string& code) {
  const Table* t = Find(code);
  if (t == nullptr) return false;
  current_ = code;
  table_ = t;
  return true;
}

void Strings::ReadKey(const json& j, LoadContext& ctx, std::string& key, std::string& text) {
  if (!j.is_string()) {
    ctx.Error("key: not a text");
    return;
  }
  key = j.get<std::string>();
  // An empty key leaves `text` as the caller had it, so a text set without a key survives.
  if (key.empty()) return;
  if (fallback_ != nullptr && !Has(key)) ctx.Error("key: \"" + key + "\" is not in the string table");
  text = Text(key);
}

std::string Strings::Text(const std::string& key) { return Format(key, {}); }

std::string Strings::Format(const std::string& key, const std::vector<StringArg>& args) {
  for (const Table* t : {table_, fallback_}) {
    if (t == nullptr) continue;
    // Fill gets the table that held the text, so an English fallback also takes English plural
    // rules and separators.
    if (const auto it = t->strings.find(key); it != t->strings.end()) return Fill(*t, it->second, args);
  }
  // reported_ keeps a text that is asked for repeatedly from flooding the log. Load clears it, so
  // a key still lacking after a reload is reported once more.
  if (fallback_ != nullptr && !reported_[key]) {
    reported_[key] = true;
    Log::Error("content: [strings] no text for \"" + key + "\"");
  }
  return key;
}

std::string Strings::Number(int64_t n) {
  static const Table kPlain{};
  return FormatNumber(table_ ? *table_ : kPlain, n);
}

std::string Strings::FormatNumber(const Table& table, int64_t n) {
  // Negated as unsigned, because the smallest int64_t has no positive counterpart and negating it
  // as signed would overflow.
  const uint64_t magnitude = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
  const std::string digits = std::to_string(magnitude);
  std::string out = n < 0 ? "-" : "";
  // With minimumGroupingDigits 2 the threshold is five digits: 1234 stays whole, while 12345 gets
  // its separator at i = 2, where three digits remain.
  const bool group = digits.size() >= size_t(3 + table.minimumGroupingDigits);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (group && i > 0 && (digits.size() - i) % 3 == 0) out += table.groupSeparator;
    out += digits[i];
  }
  return out;
}

std::string Strings::Fill(const Table& table, const Entry& entry, const std::vector<StringArg>& args) {
  const std::string* text = nullptr;
  if (entry.plural) {
    int64_t n = 0;
    for (const StringArg& a : args)
      if (a.name == "n" && std::holds_alternative<int64_t>(a.value)) n = std::get<int64_t>(a.value);
    // A form the language needs but the entry lacks falls back to "other", then to any form at all.
    for (const char* form : {PluralName(Plural(table.code, n)), "other", "many"})
      if (const auto it = entry.forms.find(form); it != entry.forms.end() && !text) text = &it->second;
    if (!text && !entry.forms.empty()) text = &entry.forms.begin()->second;
  } else if (const auto it = entry.forms.find("other"); it != entry.forms.end()) {
    text = &it->second;
  }
  if (text == nullptr) return {};
  if (args.empty()) return *text;
  std::string out;
  for (size_t i = 0; i < text->size();) {
    // A brace that is not closed, or a name that is not among the arguments, is copied as it
    // stands. Inserted values go straight to `out` and are not scanned for placeholders
    // themselves.
    const size_t close = (*text)[i] == '{' ? text->find('}', i) : std::string::npos;
    if (close != std::string::npos) {
      const std::string_view name(text->data() + i + 1, close - i - 1);
      const auto arg = std::find_if(args.begin(), args.end(), [&](const StringArg& a) { return a.name == name; });
      if (arg != args.end()) {
        if (const auto* number = std::get_if<int64_t>(&arg->value)) out += FormatNumber(table, *number);
        else out += std::get<std::string>(arg->value);
        i = close + 1;
        continue;
      }
    }
    out += (*text)[i++];
  }
  return out;
}

PluralCategory Strings::Plural(std::string_view code, int64_t n) {
  const uint64_t i = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
  const std::string lang = Primary(code);
  const uint64_t mod10 = i % 10, mod100 = i % 100;
  // Zero is divisible by a million too; without the first test a Spanish 0 would come out as Many.
  const bool millions = i != 0 && i % 1000000 == 0;
  if (lang == "ru") {
    // The teens are the exception: 21 is One and 22 is Few, but 11 and 12 end in the same digits
    // and are Many.
    if (mod10 == 1 && mod100 != 11) return PluralCategory::One;
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return PluralCategory::Few;
    return PluralCategory::Many;
  }
  if (lang == "pl") {
    if (i == 1) return PluralCategory::One;
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return PluralCategory::Few;
    return PluralCategory::Many;
  }
  if (lang == "id") return PluralCategory::Other;
  if (lang == "fr" || lang == "pt") {
    if (i <= 1) return PluralCategory::One;
    return millions ? PluralCategory::Many : PluralCategory::Other;
  }
  if (lang == "es" || lang == "it") {
    if (i == 1) return PluralCategory::One;
    return millions ? PluralCategory::Many : PluralCategory::Other;
  }
  return i == 1 ? PluralCategory::One : PluralCategory::Other;  // en, de, tr
}

std::vector<PluralCategory> Strings::Categories(std::string_view code) {
  std::vector<PluralCategory> out;
  // Every category shows up below two million, at a million at the latest.
  for (int64_t n : {0, 1, 2, 3, 5, 11, 12, 21, 22, 25, 101, 111, 1000000}) {
    const PluralCategory c = Plural(code, n);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string Strings::Match(const std::vector<std::string>& preferred) {
  for (const std::string& locale : preferred) {
    const std::string want = Canonical(locale);
    if (want.empty()) continue;
    // The order of preference outranks exactness: with "pt-PT" ahead of "en", a shipped "pt-BR" is
    // returned although "en" would match exactly. Among several variants of one language, the
    // first listed in languages.json wins.
    if (Find(want)) return want;
    // A shipped language of the same primary language: "pt-PT" is served by "pt-BR", "de-AT" by "de".
    const std::string primary = Primary(want);
    for (const std::string& code : order_)
      if (Primary(code) == primary) return code;
  }
  return {};
}

std::string Strings::Choose(int32_t stored, const std::vector<std::string>& system) {
  // 0 unpacks to an empty code and falls through to the system's list, as does a stored language
  // that is no longer loaded.
  if (const std::string code = Unpack(stored); !code.empty() && Find(code)) return code;
  if (std::string code = Match(system); !code.empty()) return code;
  return kFallback;
}

// Up to four letters, the region's after the language's: "en" and "ptBR" fit one 32-bit integer.
int32_t Strings::Pack(const std::string& code) {
  uint32_t packed = 0;
  int used = 0;
  for (char c : code) {
    if (c == '-') continue;
    // A fifth letter, or a character that is no letter, gives 0, the same value as following the
    // system.
    if (used == 4 || !std::isalpha(static_cast<unsigned char>(c))) return 0;
    // The first letter lands in the top byte: "en" becomes 0x656E0000 and "pt-BR" becomes
    // 0x70744252.
    packed |= uint32_t(static_cast<unsigned char>(c)) << (8 * (3 - used++));
  }
  return int32_t(packed);
}

std::string Strings::Unpack(int32_t packed) {
  std::string letters;
  for (int k = 3; k >= 0; --k) {
    const char c = char((uint32_t(packed) >> (8 * k)) & 0xff);
    if (c == 0) break;
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    letters += c;
  }
  // Four letters are taken as language plus region, so the dash that Pack dropped goes back after
  // the second one; shorter codes return unchanged.
  if (letters.size() == 4) letters.insert(2, "-");
  return letters;
}

}  // namespace botyard

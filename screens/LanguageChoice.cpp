#include "screens/LanguageChoice.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"

namespace botyard {

BOTYARD_COMPONENT(LanguageChoice) {
  t.Field("label", &LanguageChoice::label);
  t.Action("Next", &LanguageChoice::Next);
}

void LanguageChoice::OnEnable() { Refresh(); }

void LanguageChoice::Next() {
  const auto& languages = Strings::Languages();
  if (languages.empty()) return;
  const auto at = std::find(languages.begin(), languages.end(), Strings::Current());
  const size_t next = at == languages.end() ? 0 : size_t(at - languages.begin() + 1) % languages.size();
  const std::string& code = languages[next];
  Settings::SetInt(Strings::kLanguageKey, Strings::Pack(code));
  Strings::Use(code);
  // The keyed texts first: a text the code sets over its authored key (a switch's OFF) is then set again.
  UiText::RelabelAll();
  Strings::Changed.Raise();
  Refresh();
}

void LanguageChoice::Refresh() {
  const Strings::Table* table = Strings::Find(Strings::Current());
  if (UiText* t = label.Get(); t && table) t->text = table->name;
}

}  // namespace botyard

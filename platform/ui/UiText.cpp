/*
 * Registers a text's fields and refreshes what texts take from outside: the shared drawing scale
 * from the settings, and the wording of keyed texts from the string table.
 */
#include "platform/ui/UiText.h"

#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"

namespace botyard {

BOTYARD_COMPONENT(UiText) {
  t.Field("text", &UiText::text);
  t.Field(
      "key", [](UiText& u, const json& j, LoadContext& ctx) { Strings::ReadKey(j, ctx, u.key, u.text); },
      [](const UiText& u) { return json(u.key); }, [] { return std::string("text"); });
  t.Field("font", &UiText::font);
  t.Field("fontSize", &UiText::fontSize);
  t.Field("color", &UiText::color);
  t.Field("alignment", &UiText::alignment);
  t.Field("outline", &UiText::outline);
  t.Field("outlineColor", &UiText::outlineColor);
  t.Field("raycastTarget", &UiText::raycastTarget);
}

// When on, a 48-unit font is drawn at 55.2, while 60 would reach 69 and stops at the 64 cap.
void UiText::UseStoredSize() { textScale = Settings::GetInt(kLargeTextKey, 0) != 0 ? kLargeTextScale : 1.0f; }

void UiText::RelabelAll() {
  if (Engine::Current() == nullptr) return;
  // Only `text` is overwritten; the key stays for the next language change, and texts without one
  // keep their wording.
  for (UiText* t : Engine::FindObjectsOfType<UiText>(true))
    if (!t->key.empty()) t->text = Strings::Text(t->key);
}

}  // namespace botyard

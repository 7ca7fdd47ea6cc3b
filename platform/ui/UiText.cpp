/*
 * Binds each data member of UiText to the field name it goes by in reflection; the class's
 * behaviour is all in its header.
 */
#include "platform/ui/UiText.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(UiText) {
  t.Field("text", &UiText::text);
  t.Field("font", &UiText::font);
  t.Field("fontSize", &UiText::fontSize);
  t.Field("color", &UiText::color);
  t.Field("alignment", &UiText::alignment);
  t.Field("outline", &UiText::outline);
  t.Field("outlineColor", &UiText::outlineColor);
  t.Field("raycastTarget", &UiText::raycastTarget);
}

}  // namespace botyard

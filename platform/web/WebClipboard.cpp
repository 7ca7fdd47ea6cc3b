#include "platform/web/WebClipboard.h"

#include <emscripten.h>

namespace botyard {

namespace {
// 1 when the clipboard took it (or is taking it: a refusal later shows the notice instead), 0 when the
// notice shows it now.
EM_JS(int, BotyardCopyText, (const char* chars, int pageLink), {
  var text = UTF8ToString(chars);
  if (pageLink) {
    try { text = new URL(text, location.href).href; } catch (e) {}
  }
  var b = (window.botyard = window.botyard || {});
  b.copied = text;
  var show = function () { if (b.showText) b.showText(text); };
  if (typeof navigator !== 'undefined' && navigator.clipboard && navigator.clipboard.writeText && window.isSecureContext) {
    navigator.clipboard.writeText(text).catch(show);
    return 1;
  }
  show();
  return 0;
});
}  // namespace

bool WebClipboard::Copy(const std::string& text, bool pageLink) { return BotyardCopyText(text.c_str(), pageLink ? 1 : 0) != 0; }

}  // namespace botyard

/*
 * Passes text to the clipboard backend bound to the current engine run and traces the outcome.
 * Both public copy calls go through CopyWith and differ only in the page-link flag.
 */
#include "platform/services/Clipboard.h"

#include "platform/core/Check.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

namespace botyard {

namespace {
// The backend lives with the engine run that installed it, as the haptics' does.
class ClipboardBinding : public EngineSystem {
 public:
  ClipboardBackend* backend = nullptr;
};
}  // namespace

void Clipboard::SetBackend(ClipboardBackend* backend) {
  Engine* engine = Engine::Current();
  if (!engine) {
    BOTYARD_CHECK(!backend, "clipboard: no engine is running; the backend is not installed");
    return;
  }
  // Clearing a backend that was never bound ends here, without asking Service for a binding just
  // to hold null.
  if (!backend && !engine->FindSystem<ClipboardBinding>()) return;
  engine->Service<ClipboardBinding>().backend = backend;
}

namespace {
bool CopyWith(const std::string& text, bool pageLink) {
  Engine* engine = Engine::Current();
  auto* binding = engine ? engine->FindSystem<ClipboardBinding>() : nullptr;
  const bool copied = binding && binding->backend && binding->backend->Copy(text, pageLink);
  // Without an engine, binding or backend this is false, and the attempt is still traced.
  Trace::Write("clipboard", {{"text", text}, {"copied", copied}});
  return copied;
}
}  // namespace

bool Clipboard::Copy(const std::string& text) { return CopyWith(text, false); }

bool Clipboard::CopyPageLink(const std::string& link) { return CopyWith(link, true); }

}  // namespace botyard

#pragma once
// The system clipboard, for text the player takes elsewhere (a replay's link). The backend is chosen by the
// front end: the desktop's is SDL's clipboard, the page's the browser's (or, where the browser does not let
// the page write it, the text shown on the page to copy by hand); headless runs have none. Every copy is
// written to the trace.
#include <string>

namespace botyard {

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  // True when the text is on the clipboard (or is on its way there). A `pageLink` is an address relative to
  // the game's page (index.html#...): the page's backend copies its full address.
  virtual bool Copy(const std::string& text, bool pageLink) = 0;
};

class Clipboard {
 public:
  // False when there is no clipboard to copy to, or it refused the text.
  static bool Copy(const std::string& text);
  // A link relative to the game's page (`index.html#replay=...`): in the browser the page's full address is
  // copied, elsewhere the link as it stands.
  static bool CopyPageLink(const std::string& link);
  // The backend in use, for the engine run that sets it; none by default. Not owned.
  static void SetBackend(ClipboardBackend* backend);
};

}  // namespace botyard

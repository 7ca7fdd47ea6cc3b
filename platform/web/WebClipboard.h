#pragma once
// The page's clipboard (navigator.clipboard). Where the browser does not let the page write it (an insecure
// origin, a refused permission), the page shows the text in a notice, selected, to copy by hand.
#include "platform/services/Clipboard.h"

namespace botyard {

class WebClipboard : public ClipboardBackend {
 public:
  bool Copy(const std::string& text, bool pageLink) override;
};

}  // namespace botyard

#pragma once
// The desktop's clipboard through SDL (the window's video subsystem must be up).
#include "platform/services/Clipboard.h"

namespace botyard {

class SdlClipboard : public ClipboardBackend {
 public:
  bool Copy(const std::string& text, bool pageLink) override;
};

}  // namespace botyard

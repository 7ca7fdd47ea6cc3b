/*
 * Hands the text to SDL, ignoring the second argument, and logs SDL's reason when the copy fails.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace botyard {

bool SdlClipboard::Copy(const std::string& text, bool) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  Log::Error(std::string("clipboard: ") + SDL_GetError());
  return false;
}

}  // namespace botyard

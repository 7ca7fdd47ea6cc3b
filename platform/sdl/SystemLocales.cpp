/*
 * Turns SDL's locale array, which ends at a null language, into strings, adding the country when
 * present; no array gives an empty list.
 */
#include "platform/sdl/SystemLocales.h"

#include <SDL2/SDL.h>

namespace botyard {

std::vector<std::string> SystemLocales::Preferred() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return out;
  for (const SDL_Locale* l = locales; l->language != nullptr; ++l)
    out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : std::string()));
  SDL_free(locales);
  return out;
}

}  // namespace botyard

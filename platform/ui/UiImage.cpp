/*
 * Registers an image's fields and finds sprites by name in a library held by the current engine.
 * SetNativeSize goes through Sprites(), so the first call under an engine may read the sprites
 * folder, and later calls reuse the result.
 */
#include "platform/ui/UiImage.h"

#include <filesystem>
#include <memory>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiRect.h"

namespace botyard {

BOTYARD_COMPONENT(UiImage) {
  t.Field("sprite", &UiImage::sprite);
  t.Field("color", &UiImage::color);
  t.Field("imageType", &UiImage::imageType);
  t.Field("fillMethod", &UiImage::fillMethod);
  t.Field("fillOrigin", &UiImage::fillOrigin);
  t.Field("fillClockwise", &UiImage::fillClockwise);
  t.Field("fillAmount", &UiImage::fillAmount);
  t.Field("preserveAspect", &UiImage::preserveAspect);
  t.Field("raycastTarget", &UiImage::raycastTarget);
}

namespace {
// The sprites of the engine's content folder, read on first use and kept by the engine.
struct SpriteCache : EngineSystem {
  std::unique_ptr<SpriteLibrary> library;
};

std::unique_ptr<SpriteLibrary> ReadSprites(const std::string& folder) {
  auto library = std::make_unique<SpriteLibrary>([](const std::string& line) { Log::Error(line); });
  if (!folder.empty()) library->LoadFolder(folder);
  return library;
}
}  // namespace

const SpriteLibrary& UiImage::Sprites() {
  Engine* e = Engine::Current();
  // With no engine there is no content folder to ask for, so callers share one library that no
  // folder was loaded into.
  if (!e) {
    static const std::unique_ptr<SpriteLibrary> none = ReadSprites("");
    return *none;
  }
  // A reference into the service, so the assignment below fills the cache. ReadSprites never
  // returns null, so even a load that logged errors is not repeated.
  auto& library = e->Service<SpriteCache>().library;
  if (!library) library = ReadSprites((std::filesystem::path(e->GetContent().Folder()) / "sprites").string());
  return *library;
}

void UiImage::SetNativeSize() {
  UiRect* rect = GetComponent<UiRect>();
  std::string where = gameObject() ? gameObject()->Path() : std::string("?");
  if (!rect) {
    Log::Error("ui: " + where + ": SetNativeSize needs a UiRect on the image's object");
    return;
  }
  const SpriteLibrary& sprites = Sprites();
  if (!sprites.Contains(sprite)) {
    Log::Error("ui: " + where + ": SetNativeSize of unknown sprite '" + sprite + "'; size kept");
    return;
  }
  // SetSize works through sizeDelta: with anchors 0 to 1 across an 800-wide parent, a 200-wide
  // sprite gives -600.
  rect->SetSize(glm::vec2(sprites.NativeSize(sprite)));
}

}  // namespace botyard

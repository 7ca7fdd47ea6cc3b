#pragma once
// Draws a DrawList into the current GL context's bound framebuffer: the lit primitives, ropes and roads as
// ribbons, transparent primitives and particles, all depth tested; then world texts over the whole scene;
// then the UI on top in painter's order (a run of texts with every outline under every fill).
//
// Create it once the context is current and destroy it while the context is still current. It reads the
// font and the sprite definitions from the content folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/DrawList.h"
#include "platform/sdl/QuadBatch.h"
#include "platform/sdl/Ribbon.h"
#include "platform/ui/SpriteLibrary.h"

namespace botyard {

class GlProgram;
class MeshPass;
class SpriteTextures;
class TextCache;
struct FrameView;

class GlRenderer {
 public:
  // Problems found while drawing (unknown sprites, unreadable content), each reported once.
  using ErrorSink = std::function<void(const std::string&)>;

  struct Stats {
    int drawCalls = 0;
    int meshes = 0;
    int triangles = 0;  // of the meshes
    int quads = 0;
    int cheapReads = 0;  // UI quads whose texture is read a cheaper way for the same pixels (see QuadSampling)
  };

  // The shipped font, relative to the content folder.
  static constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

  // Nothing when the GL context cannot run the renderer, with `error` set. Missing fonts or sprites are
  // reported through `errors` and do not stop it.
  static std::unique_ptr<GlRenderer> Create(const std::filesystem::path& contentFolder, ErrorSink errors,
                                            std::string& error);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Render(const DrawList& list);

  const SpriteLibrary& Sprites() const { return sprites_; }
  const Stats& LastFrame() const { return stats_; }
  // On by default; off, every texture is read with its own filtering, to compare the two.
  void SetCheapReads(bool on) { cheapReads_ = on; }

 private:
  enum class TextLayer { Outline, Fill };
  explicit GlRenderer(ErrorSink errors);
  void AddLines(const DrawList& list, const FrameView& frame);
  void AddWorldTexts(const DrawList& list, const FrameView& frame);
  void AddParticles(const DrawList& list, const FrameView& frame);
  void AddUiImage(const UiImageItem& image);
  void AddUiText(const UiTextItem& text, TextLayer layer);
  void SetQuadViewProjection(const glm::mat4& viewProjection);
  void AddUiQuad(unsigned texture, const Quad& quad, bool filled, QuadSampling sampling);

  ErrorSink errors_;
  SpriteLibrary sprites_;
  std::unique_ptr<GlProgram> quadProgram_;
  std::unique_ptr<GlProgram> fillProgram_;
  std::unique_ptr<MeshPass> meshes_;
  std::unique_ptr<QuadBatch> quads_;
  Ribbon ribbon_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SpriteTextures> spriteTextures_;
  unsigned ribbonTexture_ = 0;
  unsigned dotTexture_ = 0;
  std::vector<RibbonSection> sections_;  // scratch: kept so that ribbons do not allocate every frame
  Stats stats_;
  bool cheapReads_ = true;
};

}  // namespace botyard

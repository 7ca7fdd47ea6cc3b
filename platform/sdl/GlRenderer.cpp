#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/Gl.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/FrameView.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlTexture.h"
#include "platform/sdl/MeshPass.h"
#include "platform/sdl/QuadBatch.h"
#include "platform/sdl/RendererShaders.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextCache.h"

namespace botyard {

namespace {

// Straight alpha, unlike the colours in the batch; it goes through Premultiply where it is used.
const glm::vec4 kOutlineColour{0.05f, 0.04f, 0.1f, 0.9f};

// Clamps before multiplying, so no channel can end up above alpha: (1, 0.5, 0, 0.5) becomes (0.5,
// 0.25, 0, 0.5).
glm::vec4 Premultiply(glm::vec4 c) {
  c = glm::clamp(c, 0.0f, 1.0f);
  return {glm::vec3(c) * c.w, c.w};
}


// A ribbon's cross-section: lit like a round cord in the middle, fading out over the outermost texels so its
// edges come out smooth without multisampling.
unsigned MakeRibbonTexture() {
  constexpr int kRows = 32;
  std::vector<std::uint8_t> pixels;
  for (int row = 0; row < kRows; ++row) {
    // Row centres mapped to -1..1 across the ribbon. Row 0 is at -0.96875, where alpha comes out
    // as 0.5; row 1 is already opaque, so only the two rim rows are translucent.
    float x = (float(row) + 0.5f) / float(kRows) * 2.0f - 1.0f;
    float shade = 0.72f + 0.28f * std::sqrt(std::max(0.0f, 1.0f - x * x));
    float alpha = std::clamp((1.0f - std::abs(x)) * float(kRows) * 0.5f, 0.0f, 1.0f);
    auto value = std::uint8_t(std::lround(shade * alpha * 255.0f));
    // Both columns are the same, since the cross-section does not change along the ribbon.
    for (int column = 0; column < 2; ++column) {
      pixels.insert(pixels.end(), {value, value, value, std::uint8_t(std::lround(alpha * 255.0f))});
    }
  }
  return UploadTexture({2, kRows}, pixels.data(), true);
}

// A soft round dot for particles.
unsigned MakeDotTexture() {
  constexpr int kSide = 64;
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      glm::vec2 p = (glm::vec2(x, y) + 0.5f) / float(kSide) * 2.0f - 1.0f;
      // Opaque out to 0.7 of the radius, then a smooth fall to zero at the texture's edge; the
      // corners lie beyond it and stay empty.
      float alpha = 1.0f - glm::smoothstep(0.7f, 1.0f, glm::length(p));
      auto value = std::uint8_t(std::lround(alpha * 255.0f));
      // White premultiplied by alpha, hence four equal channels; the vertex colour does the
      // tinting.
      pixels.insert(pixels.end(), {value, value, value, value});
    }
  }
  return UploadTexture({kSide, kSide}, pixels.data(), true);
}

// A point of a UI rectangle from its corners (bottom-left, bottom-right, top-right, top-left) and a position
// s, t in 0..1 across and up.
glm::vec2 Bilinear(const glm::vec2 (&c)[4], float s, float t) {
  // The corners run around the rectangle, so the top edge goes from c[3] to c[2] to keep s running
  // the same way as on the bottom edge.
  return glm::mix(glm::mix(c[0], c[1], s), glm::mix(c[3], c[2], s), t);
}

// The part s0..s1, t0..t1 of a UI rectangle, showing the image part u0..u1, v0..v1 (y up).
Quad SubQuad(const glm::vec2 (&c)[4], glm::vec4 st, glm::vec4 uv, glm::vec4 colour, glm::vec4 fill) {
  // The image part is given y up while texture rows count from the top, hence 1 - v. All four
  // vertices carry the same fill values.
  auto vertex = [&](float s, float t, float u, float v) {
    return QuadVertex{glm::vec3(Bilinear(c, s, t), 0.0f), {u, 1.0f - v}, colour, fill};
  };
  return {vertex(st.x, st.y, uv.x, uv.y), vertex(st.z, st.y, uv.z, uv.y), vertex(st.z, st.w, uv.z, uv.w),
          vertex(st.x, st.w, uv.x, uv.w)};
}

// Base where the quad shows its part of a texture of `size` texels at no less than 0.8 of its size along
// both of its edges (a rectangle, so no screen direction shrinks it more): a mipmap level is then at most
// log2(1.25) = 0.32, and the nearest-level filter reads the base level below 0.5.
QuadSampling SamplingFor(const Quad& quad, glm::ivec2 size) {
  constexpr float kMostTexelsPerPixel = 1.25f;
  const glm::vec2 texels{size};
  const glm::vec2 across = glm::vec2(quad[1].position - quad[0].position);
  const glm::vec2 upwards = glm::vec2(quad[3].position - quad[0].position);
  const float a = glm::length(across), b = glm::length(upwards);
  if (!(a > 0.0f && b > 0.0f) || std::abs(glm::dot(across, upwards)) > 1e-3f * a * b) return QuadSampling::Texture;
  const float texelsAcross = glm::length((quad[1].uv - quad[0].uv) * texels);
  const float texelsUp = glm::length((quad[3].uv - quad[0].uv) * texels);
  return texelsAcross <= kMostTexelsPerPixel * a && texelsUp <= kMostTexelsPerPixel * b ? QuadSampling::Base
                                                                                          : QuadSampling::Texture;
}

// A camera-facing quad centred on `centre`, with the whole texture upright.
Quad Billboard(const FrameView& frame, glm::vec3 centre, glm::vec2 halfSize, glm::vec4 colour) {
  // The camera's own axes scaled to half the size, so the quad stays parallel to the screen
  // wherever it stands.
  const glm::vec3 r = frame.right * halfSize.x;
  const glm::vec3 u = frame.up * halfSize.y;
  const glm::vec4 none{0.0f};
  return {QuadVertex{centre - r - u, {0, 1}, colour, none}, QuadVertex{centre + r - u, {1, 1}, colour, none},
          QuadVertex{centre + r + u, {1, 0}, colour, none}, QuadVertex{centre - r + u, {0, 0}, colour, none}};
}

// Also used vertically, where -1 means the top.
int AlignSign(DrawAlign align) { return align == DrawAlign::Start ? -1 : align == DrawAlign::End ? 1 : 0; }

}  // namespace

// Members are initialised in declaration order, whatever this list says: errors_ has to be
// declared before sprites_, which is built from it.
GlRenderer::GlRenderer(ErrorSink errors) : errors_(std::move(errors)), sprites_(errors_) {}

// Needs a current GL context. Only the two programs and the mesh pass can make it return null; the
// same quad shaders are compiled twice, the second time with the fill define.
std::unique_ptr<GlRenderer> GlRenderer::Create(const std::filesystem::path& contentFolder, ErrorSink errors,
                                               std::string& error) {
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(errors)));
  renderer->quadProgram_ = GlProgram::Create(shaders::kQuadVertex, shaders::kQuadFragment, error);
  if (!renderer->quadProgram_) return nullptr;
  renderer->fillProgram_ =
      GlProgram::Create(shaders::kQuadVertex, shaders::kQuadFragment, error, shaders::kQuadFillDefine);
  if (!renderer->fillProgram_) return nullptr;
  renderer->meshes_ = MeshPass::Create(error);
  if (!renderer->meshes_) return nullptr;
  renderer->quads_ = std::make_unique<QuadBatch>();
  renderer->sprites_.LoadFolder(contentFolder / "sprites");
  renderer->spriteTextures_ = std::make_unique<SpriteTextures>(renderer->sprites_);
  renderer->texts_ = std::make_unique<TextCache>(contentFolder / kFontFile, renderer->errors_);
  renderer->ribbonTexture_ = MakeRibbonTexture();
  renderer->dotTexture_ = MakeDotTexture();
  // A sampler uniform keeps its value in the program, so setting texture unit 0 once is enough.
  for (const GlProgram* program : {renderer->quadProgram_.get(), renderer->fillProgram_.get()}) {
    program->Use();
    glUniform1i(program->Uniform("uTexture"), 0);
  }
  return renderer;
}

GlRenderer::~GlRenderer() {
  if (ribbonTexture_ != 0) glDeleteTextures(1, &ribbonTexture_);
  if (dotTexture_ != 0) glDeleteTextures(1, &dotTexture_);
}

void GlRenderer::Render(const DrawList& list) {
  const FrameView frame = FrameView::From(list.camera);
  stats_ = {};
  stats_.meshes = int(list.meshes.size());

  meshes_->Prepare(list.meshes, frame);
  stats_.triangles = meshes_->Triangles();
  quads_->Clear();
  AddLines(list, frame);
  const int lineSection = quads_->EndSection();
  AddParticles(list, frame);
  const int particleSection = quads_->EndSection();
  AddWorldTexts(list, frame);
  const int worldTextSection = quads_->EndSection();
  // Painter's order, except that a run of texts lays every outline under every fill: an outline reaching
  // over a neighbouring text would otherwise cut into the letters drawn before it.
  for (size_t i = 0; i < list.ui.size();) {
    if (list.ui[i].kind == UiItem::Kind::Image) {
      AddUiImage(list.ui[i++].image);
      continue;
    }
    size_t end = i;
    while (end < list.ui.size() && list.ui[end].kind == UiItem::Kind::Text) ++end;
    for (size_t k = i; k < end; ++k) AddUiText(list.ui[k].text, TextLayer::Outline);
    for (size_t k = i; k < end; ++k) AddUiText(list.ui[k].text, TextLayer::Fill);
    i = end;
  }
  const int uiSection = quads_->EndSection();
  quads_->Upload();
  stats_.quads = int(quads_->QuadCount());

  glViewport(0, 0, frame.viewport.x, frame.viewport.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const glm::vec4 clear = list.camera.clearColour;
  glClearColor(clear.x, clear.y, clear.z, clear.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  stats_.drawCalls += meshes_->DrawOpaque(frame, list.light);
  // Outline shells show their inside only: where they reach past the mesh they enclose, a rim.
  glCullFace(GL_FRONT);
  stats_.drawCalls += meshes_->DrawHulls(frame, list.light);
  glCullFace(GL_BACK);

  // Everything after the opaque meshes blends, with premultiplied alpha.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  SetQuadViewProjection(frame.viewProjection);
  stats_.drawCalls += quads_->DrawSection(lineSection, *quadProgram_, *fillProgram_);

  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  stats_.drawCalls += meshes_->DrawTransparent(frame, list.light);
  glDisable(GL_CULL_FACE);
  stats_.drawCalls += quads_->DrawSection(particleSection, *quadProgram_, *fillProgram_);

  // A "+1" rising from a robot would be cut by the robots around it: world texts go over the whole scene.
  glDisable(GL_DEPTH_TEST);
  stats_.drawCalls += quads_->DrawSection(worldTextSection, *quadProgram_, *fillProgram_);

  const glm::mat4 pixels = glm::ortho(0.0f, float(frame.viewport.x), 0.0f, float(frame.viewport.y), -1.0f, 1.0f);
  SetQuadViewProjection(pixels);
  stats_.drawCalls += quads_->DrawSection(uiSection, *quadProgram_, *fillProgram_);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  texts_->EndFrame();
}

void GlRenderer::SetQuadViewProjection(const glm::mat4& viewProjection) {
  // A section may be drawn with either program, so both get the matrix. glUniform writes to the
  // program in use, hence Use first; the fill program is left bound.
  for (const GlProgram* program : {quadProgram_.get(), fillProgram_.get()}) {
    program->Use();
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  }
}

void GlRenderer::AddLines(const DrawList& list, const FrameView& frame) {
  const glm::vec4 none{0.0f};
  for (const DrawLine& line : list.lines) {
    if (line.points.size() < 2 || line.width <= 0.0f || line.colour.w <= 0.0f) continue;
    const glm::vec4 colour = Premultiply(line.colour);
    ribbon_.Build(line.points, line.width, line.normal, line.closed, frame, sections_);
    // One quad between each pair of neighbouring sections, so 5 sections give 4 quads and fewer
    // than 2 give none. The bound is written as i + 1 because size() - 1 would wrap around on an
    // empty list.
    for (size_t i = 0; i + 1 < sections_.size(); ++i) {
      const RibbonSection& a = sections_[i];
      const RibbonSection& b = sections_[i + 1];
      // Texture row 0 is the +side's rim, row 1 the -side's.
      quads_->Add(ribbonTexture_, Quad{QuadVertex{a.minus, {0, 0.5f + 0.5f * a.minusAcross}, colour, none},
                                       QuadVertex{b.minus, {1, 0.5f + 0.5f * b.minusAcross}, colour, none},
                                       QuadVertex{b.plus, {1, 0.5f - 0.5f * b.plusAcross}, colour, none},
                                       QuadVertex{a.plus, {0, 0.5f - 0.5f * a.plusAcross}, colour, none}});
    }
  }
}

void GlRenderer::AddWorldTexts(const DrawList& list, const FrameView& frame) {
  // Every outline first, then every fill, so that one text's outline never covers another's letters.
  for (TextLayer layer : {TextLayer::Outline, TextLayer::Fill}) {
    for (const DrawWorldText& text : list.worldTexts) {
      if (text.text.empty() || text.lineHeight <= 0.0f || text.colour.w <= 0.0f) continue;
      if (layer == TextLayer::Outline && !text.outline) continue;
      // Rendered near the size it shows at, in steps of powers of two so that a text moving towards the
      // camera does not make a new texture every frame.
      const float onScreen = std::min(text.lineHeight * frame.PixelsPerUnit(text.position), 256.0f);
      if (onScreen < 1.0f) continue;
      const int pixelSize = std::max(1 << int(std::ceil(std::log2(onScreen))), 16);
      const TextCache::Entry* fill = texts_->Get(text.text, pixelSize, 0, 0);
      if (fill == nullptr) continue;
      const float unitsPerPixel = text.lineHeight / float(fill->lineSkip);
      if (layer == TextLayer::Fill) {
        quads_->Add(fill->texture, Billboard(frame, text.position, glm::vec2(fill->size) * 0.5f * unitsPerPixel,
                                             Premultiply(text.colour)));
      } else if (const TextCache::Entry* outline = texts_->Get(text.text, pixelSize, TextCache::OutlinePixels(pixelSize), 0)) {
        const glm::vec4 colour = Premultiply(kOutlineColour * glm::vec4(1, 1, 1, text.colour.w));
        quads_->Add(outline->texture,
                    Billboard(frame, text.position, glm::vec2(outline->size) * 0.5f * unitsPerPixel, colour));
      }
    }
  }
}

void GlRenderer::AddParticles(const DrawList& list, const FrameView& frame) {
  for (const DrawParticle& particle : list.particles) {
    if (particle.size <= 0.0f || particle.colour.w <= 0.0f) continue;
    // The size is the full width of the dot, so half of it goes to each side. Particles are drawn
    // in list order, without sorting.
    quads_->Add(dotTexture_,
                Billboard(frame, particle.position, glm::vec2(particle.size * 0.5f), Premultiply(particle.colour)));
  }
}

void GlRenderer::AddUiImage(const UiImageItem& image) {
  if (image.colour.w <= 0.0f) return;
  const SpriteTextures::Texture& texture = spriteTextures_->Get(image.sprite);
  const glm::vec4 colour = Premultiply(image.colour);
  const glm::vec4 whole{0, 0, 1, 1};
  if (image.fill != DrawFill::None) {
    if (image.fillAmount <= 0.0f) return;
    const glm::vec4 fill{float(int(image.fill)), float(image.fillOrigin), std::min(image.fillAmount, 1.0f),
                         image.fillClockwise ? 1.0f : 0.0f};
    const Quad quad = SubQuad(image.corners, whole, whole, colour, fill);
    AddUiQuad(texture.id, quad, image.fillAmount < 1.0f, SamplingFor(quad, texture.size));
    return;
  }
  const glm::vec4 slice = texture.slice;
  if (!image.sliced || slice == glm::vec4(0.0f)) {
    const Quad quad = SubQuad(image.corners, whole, whole, colour, glm::vec4(0.0f));
    AddUiQuad(texture.id, quad, false, SamplingFor(quad, texture.size));
    return;
  }
  // Nine parts: the borders keep their pixel size, shrunk together only when the rectangle is too small.
  const float width = glm::length(image.corners[1] - image.corners[0]);
  const float height = glm::length(image.corners[3] - image.corners[0]);
  if (width <= 0.0f || height <= 0.0f) return;
  glm::vec4 border = slice * image.sliceScale;
  const float fitX = std::min(1.0f, width / std::max(border.x + border.z, 1e-6f));
  const float fitY = std::min(1.0f, height / std::max(border.y + border.w, 1e-6f));
  border *= glm::vec4(fitX, fitY, fitX, fitY);
  const glm::vec2 native = glm::vec2(texture.size);
  const float s[4] = {0.0f, border.x / width, 1.0f - border.z / width, 1.0f};
  const float t[4] = {0.0f, border.y / height, 1.0f - border.w / height, 1.0f};
  const float u[4] = {0.0f, slice.x / native.x, 1.0f - slice.z / native.x, 1.0f};
  const float v[4] = {0.0f, slice.y / native.y, 1.0f - slice.w / native.y, 1.0f};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (s[column + 1] <= s[column] || t[row + 1] <= t[row]) continue;
      const Quad quad = SubQuad(image.corners, {s[column], t[row], s[column + 1], t[row + 1]},
                                {u[column], v[row], u[column + 1], v[row + 1]}, colour, glm::vec4(0.0f));
      AddUiQuad(texture.id, quad, false, SamplingFor(quad, texture.size));
    }
  }
}

void GlRenderer::AddUiQuad(unsigned texture, const Quad& quad, bool filled, QuadSampling sampling) {
  if (!cheapReads_) sampling = QuadSampling::Texture;
  if (sampling != QuadSampling::Texture) ++stats_.cheapReads;
  quads_->Add(texture, quad, filled, sampling);
}

void GlRenderer::AddUiText(const UiTextItem& text, TextLayer layer) {
  if (text.text.empty() || text.colour.w <= 0.0f || text.fontSize < 1.0f) return;
  if (layer == TextLayer::Outline && !text.outline) return;
  const int pixelSize = int(std::lround(text.fontSize));
  const int align = AlignSign(text.horizontal);
  const TextCache::Entry* fill = texts_->Get(text.text, pixelSize, 0, align);
  if (fill == nullptr) return;

  const glm::vec2 origin = text.corners[0];
  const glm::vec2 across = text.corners[1] - origin;
  const glm::vec2 upwards = text.corners[3] - origin;
  const float width = glm::length(across);
  const float height = glm::length(upwards);
  const glm::vec2 right = width > 1e-4f ? across / width : glm::vec2(1, 0);
  const glm::vec2 up = height > 1e-4f ? upwards / height : glm::vec2(-right.y, right.x);

  const float scale = width > 0.0f && float(fill->size.x) > width ? width / float(fill->size.x) : 1.0f;
  const glm::vec2 size = glm::vec2(fill->size) * scale;
  const float x = align < 0 ? 0.0f : align > 0 ? width - size.x : (width - size.x) * 0.5f;
  const int vertical = AlignSign(text.vertical);
  const float y = vertical < 0 ? height - size.y : vertical > 0 ? 0.0f : (height - size.y) * 0.5f;
  glm::vec2 corner = origin + right * x + up * y;
  // Upright text at its own size lands on whole pixels, which keeps it sharp, and then each pixel is one
  // texel: read as such.
  const bool onPixels = scale == 1.0f && right == glm::vec2(1, 0) && up == glm::vec2(0, 1);
  if (scale == 1.0f && right == glm::vec2(1, 0)) corner = glm::round(corner);
  const QuadSampling sampling = onPixels ? QuadSampling::Nearest : QuadSampling::Texture;

  auto add = [&](const TextCache::Entry& entry, glm::vec2 at, glm::vec4 colour) {
    const glm::vec2 w = right * (float(entry.size.x) * scale);
    const glm::vec2 h = up * (float(entry.size.y) * scale);
    const glm::vec4 none{0.0f};
    AddUiQuad(entry.texture,
              Quad{QuadVertex{glm::vec3(at, 0), {0, 1}, colour, none}, QuadVertex{glm::vec3(at + w, 0), {1, 1}, colour, none},
                   QuadVertex{glm::vec3(at + w + h, 0), {1, 0}, colour, none},
                   QuadVertex{glm::vec3(at + h, 0), {0, 0}, colour, none}},
              false, sampling);
  };
  if (layer == TextLayer::Fill) {
    add(*fill, corner, Premultiply(text.colour));
    return;
  }
  const int outlinePixels = TextCache::OutlinePixels(pixelSize);
  if (const TextCache::Entry* outline = texts_->Get(text.text, pixelSize, outlinePixels, align)) {
    // SDL2_ttf's outlined glyphs are larger by the outline on every side.
    const glm::vec2 at = corner - (right + up) * (float(outlinePixels) * scale);
    add(*outline, at, Premultiply(text.outlineColour));
  }
}

}  // namespace botyard

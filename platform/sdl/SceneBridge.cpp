/*
 * Copies what the scene shows into a plain DrawList, so that drawing needs only the list and not
 * the components. Build sets the camera and light, then gathers one component type after another
 * through ForEachLive, each into its own thread-local scratch vector. Paths pass through ThinCurve
 * on the way, and in high contrast both roads and outlined meshes gain a second, dark entry. The
 * UI comes last: BuildUi appends the canvases' items and AddNotice follows it, so the notice ends
 * up behind nothing in that list.
 */
#include "platform/sdl/SceneBridge.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/path/Path.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/WorldText.h"
#include "platform/rope/Rope.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenNotice.h"
#include "platform/ui/UiDrawOrder.h"

namespace botyard {

namespace {

// The return after the switch serves values outside the enumerators, which come out as a box. With
// no default case, compilers that check enum switches can report a newly added primitive.
PrimitiveKind KindOf(Primitive p) {
  switch (p) {
    case Primitive::Box: return PrimitiveKind::Box;
    case Primitive::Sphere: return PrimitiveKind::Sphere;
    case Primitive::Cylinder: return PrimitiveKind::Cylinder;
    case Primitive::Capsule: return PrimitiveKind::Capsule;
    case Primitive::Cone: return PrimitiveKind::Cone;
    case Primitive::Plane: return PrimitiveKind::Plane;
  }
  return PrimitiveKind::Box;
}

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// Turn (radians) and length (world units) allowed between two drawn points of a path.
constexpr float kMaxTurn = 0.1f;
constexpr float kMaxSpan = 2.0f;

// The curve's fine samples in world space, keeping only as many as its bends need: a tight bend keeps every
// one of them, a straight one point every kMaxSpan.
void ThinCurve(const std::vector<glm::vec3>& samples, const glm::mat4& toWorld, std::vector<glm::vec3>& out) {
  // The samples are transformed before anything is measured because kMaxSpan is in world units: a
  // scaled path is thinned by its size in the scene.
  static thread_local std::vector<glm::vec3> world;
  world.clear();
  for (const glm::vec3& s : samples) world.push_back(glm::vec3(toWorld * glm::vec4(s, 1.0f)));
  out.clear();
  // Fewer than two samples make no line, and the caller gets an empty list.
  if (world.size() < 2) return;
  out.push_back(world.front());
  // The curve's direction at the last point kept; none yet for a path scaled to nothing, which keeps all.
  glm::vec3 heading = world[1] - world[0];
  // A zero heading is left as it is: its dot product with any direction is 0, below cos(kMaxTurn),
  // so the next sample with a usable direction is kept.
  if (const float length = glm::length(heading); length > 0.0f) heading /= length;
  float travelled = 0.0f;
  for (size_t i = 1; i + 1 < world.size(); ++i) {
    // Distance is summed along the fine samples, including those skipped below for want of a
    // direction, and starts again at each point kept.
    travelled += glm::distance(world[i - 1], world[i]);
    // The direction at a sample is taken across both its neighbours, which is why the loop leaves
    // out the first and last samples.
    const glm::vec3 across = world[i + 1] - world[i - 1];
    const float length = glm::length(across);
    if (length <= 0.0f) continue;
    const glm::vec3 direction = across / length;
    // On a straight with samples 0.5 apart the fourth one reaches 2.0 and is kept. On a bend
    // turning 0.04 radians per sample the third is kept, as 0.12 exceeds 0.1.
    if (glm::dot(direction, heading) < std::cos(kMaxTurn) || travelled >= kMaxSpan) {
      out.push_back(world[i]);
      heading = direction;
      travelled = 0.0f;
    }
  }
  // The end point is added whatever its turn or distance, so the drawn line reaches the curve's
  // true end.
  out.push_back(world.back());
}

// The high-contrast play field: roads light with dark edges (whatever the ground's colour, one of the two
// stands out against it), and dark rims round the robots' silhouettes.
const glm::vec4 kContrastRoad{0.96f, 0.95f, 0.9f, 1.0f};
const glm::vec4 kContrastEdge{0.04f, 0.04f, 0.07f, 1.0f};
constexpr float kContrastEdgeShare = 0.3f;    // each dark edge, as a share of the road's width
constexpr float kContrastRoadLift = 0.004f;   // world units: the light road lies just above its edges
constexpr float kOutlinePixels = 3.5f;        // rim width on a 1080-pixel-wide screen

// The shell round a mesh: grown by `width` world units on every side, about the mesh's own centre.
DrawMesh HullOf(const DrawMesh& mesh, glm::vec3 half, float width) {
  DrawMesh hull = mesh;
  for (int axis = 0; axis < 3; ++axis) {
    // The length of a model column is the scale along that axis, so extent is the half-size in
    // world units. With half 0.5, scale 2 and width 0.05, extent is 1 and the column grows by
    // 1.05, moving each face out by 0.05. An axis with almost no extent is left alone, since the
    // division would blow up.
    const float extent = glm::length(glm::vec3(mesh.model[axis])) * half[axis];
    if (extent > 1e-6f) hull.model[axis] *= 1.0f + width / extent;
  }
  hull.colour = kContrastEdge;
  hull.unlit = true;
  hull.hull = true;
  return hull;
}

// Gathers from all roots first and calls f afterwards, testing IsLive just before each call. The
// pointers stay in scratch after the return and are only good for this pass; the next call clears
// them.
template <class T>
void ForEachLive(Engine& engine, std::vector<T*>& scratch, auto&& f) {
  scratch.clear();
  for (auto& r : engine.Roots()) r->GetComponentsInChildren<T>(scratch, false);
  for (T* c : scratch)
    if (c->IsLive()) f(*c);
}

}  // namespace

void SceneBridge::Build(Engine& engine, glm::ivec2 framebuffer, DrawList& out) {
  out.Clear();
  out.camera.viewportSize = framebuffer;
  // Without a main camera these fields keep what Clear left in them, and likewise the light's
  // below.
  if (Camera* cam = Camera::Main()) {
    out.camera.view = cam->ViewMatrix();
    out.camera.projection = cam->ProjectionMatrix(framebuffer);
    out.camera.clearColour = cam->clearColor;
  }
  if (Light* light = Light::Main()) {
    out.light.direction = light->transform().Forward();
    out.light.colour = glm::vec3(light->color);
    out.light.intensity = light->intensity;
    out.light.ambientColour = glm::vec3(light->ambient);
  }

  const bool contrast = Accessibility::HighContrast();
  const Camera* camera = Camera::Main();
  // The rim scales with the shorter side of the frame: 720 by 1280 gives 3.5 * 720 / 1080, about
  // 2.33 pixels.
  const float outlinePixels = kOutlinePixels * float(std::min(framebuffer.x, framebuffer.y)) / 1080.0f;
  static thread_local std::vector<MeshRenderer*> meshes;
  ForEachLive<MeshRenderer>(engine, meshes, [&](MeshRenderer& m) {
    if (m.materials.empty()) return;
    // Only the first material counts; further ones have no effect on the drawn mesh.
    const Material& mat = m.materials.front();
    DrawMesh d;
    d.kind = KindOf(m.mesh);
    d.model = m.transform().LocalToWorld();
    // Emission is added to red, green and blue alone, so the alpha tested for the outline below is
    // the material's own.
    d.colour = mat.color + glm::vec4(mat.emission, 0.0f);
    d.unlit = mat.unlit;
    out.meshes.push_back(d);
    if (contrast && m.outline && camera && d.colour.w >= 1.0f) {
      // The pixel width becomes world units at the mesh's position (the model's translation
      // column), so the rim is sized for where each mesh stands.
      const float rim = outlinePixels * camera->UnitsPerPixel(glm::vec3(d.model[3]));
      out.meshes.push_back(HullOf(d, HalfExtents(m.mesh), rim));
    }
  });

  static thread_local std::vector<LineRenderer*> lines;
  ForEachLive<LineRenderer>(engine, lines, [&](LineRenderer& l) {
    DrawLine d;
    d.points = l.WorldPoints();
    d.closed = l.loop;
    d.width = l.width;
    d.colour = l.color;
    out.lines.push_back(std::move(d));
  });

  static thread_local std::vector<Rope*> ropes;
  ForEachLive<Rope>(engine, ropes, [&](Rope& r) {
    if (r.width <= 0.0f) return;
    DrawLine d;
    auto points = r.Points();
    d.points.assign(points.begin(), points.end());
    d.width = r.width;
    d.colour = r.color;
    out.lines.push_back(std::move(d));
  });

  static thread_local std::vector<Path*> paths;
  ForEachLive<Path>(engine, paths, [&](Path& p) {
    // A path with no width or no length is not meant to be seen and adds no line.
    if (p.drawWidth <= 0.0f || p.Length() <= 0.0f) return;
    DrawLine d;
    ThinCurve(p.Curve().SampledPoints(), p.transform().LocalToWorld(), d.points);
    d.closed = p.closed;  // its samples end on the first point again, which the ribbon merges
    d.width = p.drawWidth;
    d.colour = p.drawColor;
    // Only paths set a normal; lines and ropes keep the default of DrawLine.
    d.normal = kWorldUp;
    if (contrast) {
      DrawLine edges = d;
      // An edge share on both sides: a road 1 wide gets a dark strip 1.6 wide, leaving 0.3 visible
      // on each side.
      edges.width = d.width * (1.0f + 2.0f * kContrastEdgeShare);
      edges.colour = kContrastEdge;
      out.lines.push_back(std::move(edges));
      // The lift comes after the copy into edges, so the dark strip stays at the path's own height
      // and the light road rises above it.
      for (glm::vec3& point : d.points) point += kWorldUp * kContrastRoadLift;
      d.colour = kContrastRoad;
    }
    out.lines.push_back(std::move(d));
  });

  static thread_local std::vector<WorldText*> texts;
  ForEachLive<WorldText>(engine, texts, [&](WorldText& t) {
    DrawWorldText d;
    d.text = t.text;
    d.position = t.transform().Position();
    d.lineHeight = t.size;
    d.colour = t.color;
    // The current alpha multiplies the copy in the draw item, leaving the component's own colour
    // unchanged.
    d.colour.w *= t.CurrentAlpha();
    d.outline = t.outline;
    out.worldTexts.push_back(std::move(d));
  });

  static thread_local std::vector<ParticleBurst*> bursts;
  ForEachLive<ParticleBurst>(engine, bursts, [&](ParticleBurst& b) {
    for (const Particle& p : b.Particles()) out.particles.push_back({p.position, p.size, p.color});
  });

  // The order of these two calls matters: both append to the same list, and the notice has to
  // follow the canvases to lie over them.
  BuildUi(out.ui);
  AddNotice(framebuffer, out.ui);
}

void SceneBridge::AddNotice(glm::ivec2 framebuffer, std::vector<UiItem>& out) {
  const std::string& text = ScreenNotice::Text();
  if (text.empty()) return;
  // A band across the top, sized to the frame: readable on a phone-shaped window and a wide one.
  const float unit = float(std::min(framebuffer.x, framebuffer.y)) / 1080.0f;
  // At 1080 by 1920 the unit is 1, giving a band of 150 pixels; at 540 by 960 it is 0.5 and the
  // band is 75.
  const float band = 150.0f * unit, margin = 20.0f * unit;
  const glm::vec2 size(framebuffer);
  UiImageItem back;
  // Pixels grow upwards, so the band runs from size.y - band to the top edge at size.y.
  SetRectCorners(back.corners, {0.0f, size.y - band}, size);
  back.colour = {0.25f, 0.02f, 0.02f, 0.88f};
  out.push_back(UiItem::Image(std::move(back)));
  UiTextItem line;
  line.text = text;
  line.fontSize = 30.0f * unit;
  line.colour = {1.0f, 0.85f, 0.8f, 1.0f};
  SetRectCorners(line.corners, {margin, size.y - band + margin}, {size.x - margin, size.y - margin});
  line.horizontal = DrawAlign::Start;
  line.vertical = DrawAlign::Start;
  out.push_back(UiItem::Text(std::move(line)));
}

namespace {
// An unlisted value falls back to no fill mode.
DrawFill FillOf(UiDrawFill f) {
  switch (f) {
    case UiDrawFill::None: return DrawFill::None;
    case UiDrawFill::Horizontal: return DrawFill::Horizontal;
    case UiDrawFill::Vertical: return DrawFill::Vertical;
    case UiDrawFill::Radial360: return DrawFill::Radial360;
  }
  return DrawFill::None;
}
// An unlisted value falls back to centred.
DrawAlign AlignOf(UiDrawAlign a) {
  switch (a) {
    case UiDrawAlign::Start: return DrawAlign::Start;
    case UiDrawAlign::Centre: return DrawAlign::Centre;
    case UiDrawAlign::End: return DrawAlign::End;
  }
  return DrawAlign::Centre;
}
}  // namespace

void SceneBridge::BuildUi(std::vector<UiItem>& out) {
  static thread_local std::vector<UiDrawItem> items;
  for (Canvas* canvas : Canvas::InDrawOrder()) {
    items.clear();
    UiDrawOrder::Collect(*canvas, items);
    // Corners go through CanvasToScreen, but lengths such as font sizes must be multiplied by this
    // factor to become pixels.
    float scale = canvas->ScaleFactor();
    for (const UiDrawItem& it : items) {
      glm::vec2 corners[4];
      // All four corners are converted separately, so an item need not be an upright rectangle.
      for (int i = 0; i < 4; ++i) corners[i] = canvas->CanvasToScreen(glm::vec2(it.corners[i]));
      if (it.kind == UiDrawKind::Image) {
        UiImageItem img;
        for (int i = 0; i < 4; ++i) img.corners[i] = corners[i];
        // An image without a sprite goes out under the name "white", so its colour alone fills the
        // shape.
        img.sprite = it.sprite.empty() ? "white" : it.sprite;
        img.colour = it.colour;
        img.fill = FillOf(it.fill);
        img.fillOrigin = it.fillOrigin;
        img.fillAmount = it.fillAmount;
        img.fillClockwise = it.fillClockwise;
        img.sliced = it.sliced;
        // Slice borders take the item's own scale as well as the canvas's; the font size below
        // takes only the canvas's.
        img.sliceScale = scale * it.scale;
        out.push_back(UiItem::Image(std::move(img)));
      } else {
        UiTextItem txt;
        txt.text = it.text;
        txt.fontSize = it.fontSize * scale;
        txt.colour = it.colour;
        for (int i = 0; i < 4; ++i) txt.corners[i] = corners[i];
        txt.horizontal = AlignOf(it.horizontal);
        txt.vertical = AlignOf(it.vertical);
        txt.outline = it.outline;
        txt.outlineColour = it.outlineColour;
        out.push_back(UiItem::Text(std::move(txt)));
      }
    }
  }
}

}  // namespace botyard

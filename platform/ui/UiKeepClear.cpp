#include "platform/ui/UiKeepClear.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/path/Path.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace botyard {

namespace {

// Canvas units between the places tried: finer than any margin worth authoring.
constexpr float kStep = 8.0f;
// World units between the points of a path that are projected: a road's bends stay covered.
constexpr float kPathStep = 0.25f;

// The screen box of world points seen by the camera, in canvas units; false when any lies behind it.
bool Project(const ScreenProjection& camera, const Canvas& canvas, const glm::vec3* points, size_t count, UiBox& out) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 s = camera.WorldToScreenPoint(points[i]);
    if (s.z <= 0.0f) return false;
    const glm::vec2 c = canvas.ScreenToCanvas(glm::vec2(s));
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  out = {lo, hi};
  return true;
}

bool Tagged(const SceneObject* o, const std::string& tag) {
  for (; o; o = o->Parent())
    if (o->CompareTag(tag)) return true;
  return false;
}

}  // namespace

BOTYARD_COMPONENT(UiKeepClear) {
  t.Field("avoidTag", &UiKeepClear::avoidTag);
  t.Field("avoidAbove", &UiKeepClear::avoidAbove);
  t.Field("avoidPaths", &UiKeepClear::avoidPaths);
  t.Field("avoidUi", &UiKeepClear::avoidUi);
  t.Field("margin", &UiKeepClear::margin);
  t.Field("areaMin", &UiKeepClear::areaMin);
  t.Field("areaMax", &UiKeepClear::areaMax);
}

void UiKeepClear::OnEnable() {
  placed_ = false;
  Place();
}

void UiKeepClear::LateUpdate() {
  // Looked at every frame: the scratch lists keep their room, so a frame where nothing moved allocates nothing.
  CollectObstacles(seen_);
  const Camera* camera = Camera::Main();
  const glm::vec3 eye = camera ? camera->transform().Position() : glm::vec3(0.0f);
  if (placed_ && placedFor_.width == Screen::width && placedFor_.height == Screen::height && placedFor_.eye == eye &&
      placedFor_.obstacles == seen_)
    return;
  PlaceAmong(seen_);
}

std::vector<UiBox> UiKeepClear::Obstacles() const {
  std::vector<UiBox> out;
  CollectObstacles(out);
  return out;
}

void UiKeepClear::CollectObstacles(std::vector<UiBox>& out) const {
  out.clear();
  const Camera* main = Camera::Main();
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (!main || !canvas) return;
  const ScreenProjection camera = main->Projection();
  // The scene's meshes and paths, walked for again only when the scene has changed its shape.
  Engine& engine = Engine::Get();
  if (foundAt_ != engine.SceneVersion()) {
    foundAt_ = engine.SceneVersion();
    meshes_.clear();
    paths_.clear();
    for (auto& root : engine.Roots()) {
      root->GetComponentsInChildren<MeshRenderer>(meshes_, false);
      root->GetComponentsInChildren<Path>(paths_, false);
    }
  }
  if (!avoidTag.empty()) {
    for (const MeshRenderer* mesh : meshes_) {
      if (!Tagged(mesh->gameObject(), avoidTag)) continue;
      const glm::vec3 half = HalfExtents(mesh->mesh);
      const Transform& t = mesh->transform();
      glm::vec3 corners[16];
      for (int i = 0; i < 8; ++i)
        corners[i] = t.TransformPoint({i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
      for (int i = 0; i < 8; ++i) corners[8 + i] = corners[i] + glm::vec3(0.0f, avoidAbove, 0.0f);
      UiBox box;
      if (Project(camera, *canvas, corners, 16, box)) out.push_back(box);
    }
  }
  if (avoidPaths) {
    for (const Path* path : paths_) {
      if (!(path->drawWidth > 0.0f)) continue;
      const float half = path->drawWidth * 0.5f;
      const float length = path->Length();
      const int steps = std::max(1, int(std::ceil(length / kPathStep)));
      for (int i = 0; i <= steps; ++i) {
        const glm::vec3 p = path->PointAtDistance(length * float(i) / float(steps), EndMode::Stop);
        const glm::vec3 square[4] = {p + glm::vec3(-half, 0, -half), p + glm::vec3(half, 0, -half),
                                     p + glm::vec3(half, 0, half), p + glm::vec3(-half, 0, half)};
        UiBox box;
        if (Project(camera, *canvas, square, 4, box)) out.push_back(box);
      }
    }
  }
  for (const Ref<SceneObject>& ref : avoidUi) {
    const SceneObject* o = ref.Get();
    const UiRect* r = o && o->activeInHierarchy() ? o->GetComponent<UiRect>() : nullptr;
    if (!r) continue;
    glm::vec3 c[4];
    r->WorldCorners(c);
    out.push_back({glm::min(glm::vec2(c[0]), glm::vec2(c[2])), glm::max(glm::vec2(c[0]), glm::vec2(c[2]))});
  }
}

bool UiKeepClear::Place() {
  CollectObstacles(seen_);
  return PlaceAmong(seen_);
}

bool UiKeepClear::PlaceAmong(const std::vector<UiBox>& obstacles) {
  UiRect* rect = GetComponent<UiRect>();
  const SceneObject* parent = gameObject()->Parent();
  const UiRect* parentRect = parent ? parent->GetComponent<UiRect>() : nullptr;
  if (!rect || !parentRect) return false;
  placed_ = true;
  placedFor_.width = Screen::width;
  placedFor_.height = Screen::height;
  const Camera* camera = Camera::Main();
  placedFor_.eye = camera ? camera->transform().Position() : glm::vec3(0.0f);
  placedFor_.obstacles = obstacles;

  // The rect's canvas box at an anchored position: where it is now, moved by the difference.
  glm::vec3 corners[4];
  rect->WorldCorners(corners);
  const UiBox here{glm::min(glm::vec2(corners[0]), glm::vec2(corners[2])),
                   glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]))};
  const glm::vec2 at = rect->AnchoredPosition();
  auto boxAt = [&](glm::vec2 anchored) { return UiBox{here.min + anchored - at, here.max + anchored - at}; };
  auto clear = [&](glm::vec2 anchored) {
    UiBox b = boxAt(anchored);
    b.min -= glm::vec2(margin);
    b.max += glm::vec2(margin);
    return std::none_of(obstacles.begin(), obstacles.end(), [&](const UiBox& o) { return o.Overlaps(b); });
  };

  const glm::vec2 preferred = rect->anchoredPosition;  // as authored
  if (clear(preferred)) {
    rect->SetAnchoredPosition(preferred);
    return true;
  }
  // The area, as the range of anchored positions that keep the whole rect inside it.
  parentRect->WorldCorners(corners);
  const glm::vec2 p0 = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
  const glm::vec2 p1 = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
  const glm::vec2 areaLo = p0 + (p1 - p0) * areaMin, areaHi = p0 + (p1 - p0) * areaMax;
  const UiBox atPreferred = boxAt(preferred);
  const glm::vec2 lo = preferred + (areaLo - atPreferred.min), hi = preferred + (areaHi - atPreferred.max);
  // The places to try, nearest first, depend on the area and the authored place only (a grid of some ten
  // thousand): sorted again only when those change, bit for bit. Kept for the whole run, since every level
  // start builds the same HUD tip again; a few are kept, as the area's edges come out an ulp apart depending
  // on where the rect stood when they were worked out.
  struct Tries {
    std::array<glm::vec2, 3> madeFor{};
    std::vector<glm::vec2> places;
  };
  static std::array<Tries, 4> keptTries;
  static size_t nextKept = 0;
  const std::array<glm::vec2, 3> madeFor{lo, hi, preferred};
  Tries* found = nullptr;
  for (Tries& k : keptTries)
    if (!k.places.empty() && std::memcmp(&madeFor, &k.madeFor, sizeof madeFor) == 0) found = &k;
  if (!found) {
    found = &keptTries[nextKept];
    nextKept = (nextKept + 1) % keptTries.size();
    found->madeFor = madeFor;
    found->places.clear();
    for (float y = lo.y; y <= hi.y; y += kStep)
      for (float x = lo.x; x <= hi.x; x += kStep) found->places.emplace_back(x, y);
    std::sort(found->places.begin(), found->places.end(), [&](glm::vec2 a, glm::vec2 b) {
      const glm::vec2 da = a - preferred, db = b - preferred;
      return glm::dot(da, da) < glm::dot(db, db);
    });
  }
  const Tries& kept = *found;
  for (glm::vec2 t : kept.places) {
    if (!clear(t)) continue;
    rect->SetAnchoredPosition(t);
    return true;
  }
  rect->SetAnchoredPosition(preferred);
  return false;
}

}  // namespace botyard

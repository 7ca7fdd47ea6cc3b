/*
 * Lets a user stop the running scene, pick an object, read and change its components' fields, and
 * export it as JSON, from a panel drawn into the frame's own UI list. Draw is the centre: it
 * stores the engine and camera, resolves a waiting path, rebuilds the rows and records where each
 * one landed. Handle then answers keys and clicks against those stored rows, positions and camera,
 * so input always refers to the last frame drawn. The picked object and the index of the chosen
 * field tie the two halves together. That index counts the Authored rows from the top, and each
 * function that uses it has to count the same way.
 */
#include "platform/sdl/Inspector.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/ContentExport.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldEdit.h"
#include "platform/core/Log.h"
#include "platform/path/Path.h"
#include "platform/render/MeshRenderer.h"

namespace botyard {

namespace {

constexpr int kHierarchyRows = 12;  // objects listed around the picked one
constexpr float kPanelShare = 0.62f;  // of the frame's width

// Where a ray from the camera through `pixel` enters the box `half` around the origin of `model`'s space,
// as a distance along the ray; a negative number when it misses.
float RayHitsBox(const glm::vec3& from, const glm::vec3& dir, const glm::mat4& model, const glm::vec3& half) {
  // The ray goes into the box's space instead of the box into the world, so rotation and scale
  // need no special case. `d` is deliberately not normalised again: a distance t along it is then
  // the same t along `dir` in the world, and hits on differently scaled objects can be compared.
  const glm::mat4 toLocal = glm::inverse(model);
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(from, 1.0f));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
  // Slab test: near..far is the stretch of the ray inside the slabs tried so far. Starting near at
  // 0 leaves out boxes behind the ray, and makes a ray that begins inside a box hit at distance 0.
  float near = 0.0f, far = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    // At least 0.05 either way, so that a flat or empty shape still has some thickness to hit.
    const float lo = -std::max(half[i], 0.05f), hi = std::max(half[i], 0.05f);
    // Parallel to this pair of faces: dividing would blow up, and the ray either lies between them
    // all along or misses.
    if (std::abs(d[i]) < 1e-9f) {
      if (o[i] < lo || o[i] > hi) return -1.0f;
      continue;
    }
    float t0 = (lo - o[i]) / d[i], t1 = (hi - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return -1.0f;
  }
  return near;
}

// Appends parents before their children, which is the order the indented list needs. A destroyed
// object drops out together with everything below it.
void Walk(SceneObject* o, std::vector<SceneObject*>& out) {
  if (o->IsDestroyed()) return;
  out.push_back(o);
  for (auto& c : o->Children()) Walk(c.get(), out);
}

int Depth(const SceneObject* o) {
  int d = 0;
  for (const SceneObject* p = o->Parent(); p; p = p->Parent()) ++d;
  return d;
}

// Floats as an author writes them (0.9, not the 0.8999999761581421 a float becomes in a double).
nlohmann::json Rounded(nlohmann::json value) {
  // Six significant digits, printed and read back: 1234.5678 becomes 1234.57. Integers, strings
  // and booleans pass through unchanged; arrays and objects are rounded element by element.
  if (value.is_number_float()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value.get<double>());
    return std::strtod(text, nullptr);
  }
  if (value.is_structured())
    for (auto& v : value) v = Rounded(v);
  return value;
}

std::string Shown(const Component& c, const FieldInfo& f) { return Rounded(f.write(&c)).dump(); }

std::string Clipped(std::string text, size_t most) {
  // Counts bytes, and `most` must be at least 3 to leave room for the dots: with 90, a longer text
  // keeps 87 bytes and the three dots.
  if (text.size() > most) text = text.substr(0, most - 3) + "...";
  return text;
}

}  // namespace

void Inspector::OpenOn(std::string path) {
  allowed_ = open_ = true;
  // Only remembered here. Draw looks the path up on every frame until the object exists, so this
  // may be called before the scene is built.
  pendingPath_ = std::move(path);
}

void Inspector::Pick(SceneObject* object) {
  picked_ = Ref<SceneObject>(object);
  // The field index and any half-typed text belong to the old object's rows, so both are given up
  // with it.
  editing_ = false;
  fieldIndex_ = -1;
}

bool Inspector::TakeFrame() {
  if (!Paused()) return true;
  // A step is used up by asking: one press of N lets exactly one call through while paused.
  const bool step = step_;
  step_ = false;
  return step;
}

bool Inspector::Handle(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawable) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
    // F1 is not taken unless the inspector is allowed; once it is, F1 works in either state and
    // abandons an edit in progress.
    if (!allowed_) return false;
    open_ = !open_;
    editing_ = false;
    return true;
  }
  if (!open_) return false;
  switch (e.type) {
    case SDL_KEYDOWN:
      return HandleKey(e);
    case SDL_KEYUP:
      // Releases, motion and touches are taken along with the presses, so that the game does not
      // act on half of an input while the panel is open.
      return true;
    case SDL_TEXTINPUT:
      if (!editing_) return true;
      editText_ += e.text.text;
      return true;
    case SDL_MOUSEBUTTONDOWN: {
      // SDL gives the mouse in window units from the top, while the panel and camera work in
      // drawable pixels from the bottom. For a window of 800x600 with a drawable of 1600x1200, a
      // click at y 100 becomes 1200 - 200 = 1000. A window size of zero falls back to a scale of
      // 1.
      const float sx = windowSize.x > 0 ? float(drawable.x) / float(windowSize.x) : 1.0f;
      const float sy = windowSize.y > 0 ? float(drawable.y) / float(windowSize.y) : 1.0f;
      const glm::vec2 pixel{float(e.button.x) * sx, float(drawable.y) - float(e.button.y) * sy};
      // A right click picks in the play field under the panel too.
      if (e.button.button == SDL_BUTTON_RIGHT && engine_) PickAt(*engine_, pixel, camera_);
      else if (e.button.button == SDL_BUTTON_LEFT) HandleClick(pixel);
      return true;
    }
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}

bool Inspector::HandleKey(const SDL_Event& e) {
  const SDL_Keycode key = e.key.keysym.sym;
  if (editing_) {
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) Commit();
    else if (key == SDLK_ESCAPE) editing_ = false;
    else if (key == SDLK_BACKSPACE && !editText_.empty()) {
      // One UTF-8 character back.
      do editText_.pop_back();
      while (!editText_.empty() && (static_cast<unsigned char>(editText_.back()) & 0xC0) == 0x80);
    }
    // Every key is taken during an edit, so typing a "p" does not also pause; the letter itself
    // arrives as SDL_TEXTINPUT. Escape here only leaves the edit.
    return true;
  }
  switch (key) {
    case SDLK_UP: MoveObject(-1); return true;
    case SDLK_DOWN: MoveObject(1); return true;
    case SDLK_TAB: MoveField((e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1); return true;
    case SDLK_RETURN: BeginEdit(); return true;
    case SDLK_p: paused_ = !paused_; return true;
    // Has an effect only while paused; when running, N leaves no step behind for a later pause.
    case SDLK_n: step_ = paused_; return true;
    case SDLK_e: Export(false); return true;
    case SDLK_l: Export(true); return true;
    // Escape still ends the game, as it does without the inspector.
    case SDLK_ESCAPE: return false;
    default: return true;
  }
}

bool Inspector::HandleClick(glm::vec2 pixel) {
  // Right of the panel is the play field, where a left click picks as a right click does anywhere.
  if (pixel.x > panelWidth_) {
    if (engine_) PickAt(*engine_, pixel, camera_);
    return true;
  }
  for (size_t i = 0; i < rows_.size() && i < rowTops_.size(); ++i) {
    // Row tops are measured upwards, so a row reaches from its top down by one row height. Rows
    // that were not drawn have a top far below the screen and cannot match.
    if (pixel.y > rowTops_[i] || pixel.y < rowTops_[i] - rowHeight_) continue;
    const Row& row = rows_[i];
    if (row.kind == Row::Object) Pick(row.object);
    if (row.kind == Row::Authored) {
      // Turns the row into its place among the Authored rows, the numbering fieldIndex_ uses.
      // BeginEdit then loads that field's value, replacing any text still being typed for another.
      int index = 0;
      for (const Row& r : rows_) {
        if (&r == &row) break;
        if (r.kind == Row::Authored) ++index;
      }
      fieldIndex_ = index;
      BeginEdit();
    }
    break;
  }
  return true;
}

void Inspector::PickAt(Engine& engine, glm::vec2 pixel, const DrawCamera& camera) {
  const glm::vec2 size(camera.viewportSize);
  if (size.x <= 0 || size.y <= 0) return;
  const glm::mat4 unproject = glm::inverse(camera.projection * camera.view);
  // Pixel to -1..1 on both axes: in an 800x600 viewport (400, 300) gives (0, 0) and (0, 0) gives
  // (-1, -1). The same point is unprojected on the near and far planes, and the ray runs between
  // them after the divide by w.
  const glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
  const glm::vec4 a = unproject * glm::vec4(ndc, -1.0f, 1.0f), b = unproject * glm::vec4(ndc, 1.0f, 1.0f);
  const glm::vec3 from = glm::vec3(a) / a.w, to = glm::vec3(b) / b.w;
  const glm::vec3 dir = glm::normalize(to - from);
  SceneObject* best = nullptr;
  float bestT = std::numeric_limits<float>::max();
  auto consider = [&](SceneObject* o, float t) {
    // Strictly nearer, so on a tie the object considered first stays. Misses come in as negative
    // distances and are dropped here.
    if (t >= 0.0f && t < bestT) {
      bestT = t;
      best = o;
    }
  };
  for (MeshRenderer* m : Engine::FindObjectsOfType<MeshRenderer>()) {
    if (!m->enabled() || m->mesh == Primitive::Plane) continue;  // the ground would hide everything on it
    consider(m->gameObject(), RayHitsBox(from, dir, m->transform().LocalToWorld(), HalfExtents(m->mesh)));
  }
  // A road is picked near its points: a small box around each, as wide as the road is drawn.
  for (Path* p : Engine::FindObjectsOfType<Path>()) {
    const glm::mat4 toWorld = p->transform().LocalToWorld();
    const float half = std::max(p->drawWidth * 0.5f, 0.3f);
    for (const glm::vec3& point : p->points)
      consider(p->gameObject(), RayHitsBox(from, dir, glm::translate(glm::mat4(1.0f), glm::vec3(toWorld * glm::vec4(point, 1.0f))),
                                           glm::vec3(half)));
  }
  (void)engine;
  if (best) Pick(best);
  message_ = best ? "picked " + best->Path() : "nothing there to pick";
  messageIsError_ = false;
}

void Inspector::MoveObject(int step) {
  if (objects_.empty()) return;
  auto at = std::find(objects_.begin(), objects_.end(), picked_.Get());
  // A pick that is no longer in the list, or no pick at all, goes to the first object whichever
  // way the step points. Otherwise the ends hold: the list does not wrap.
  int index = at == objects_.end() ? 0 : int(at - objects_.begin()) + step;
  Pick(objects_[size_t(std::clamp(index, 0, int(objects_.size()) - 1))]);
}

void Inspector::MoveField(int step) {
  int count = 0;
  for (const Row& r : rows_) count += r.kind == Row::Authored;
  if (count == 0) return;
  // Wraps at both ends, and adding count keeps the remainder from going negative. With 5 fields
  // and none chosen, Tab gives (-1 + 1 + 5) % 5 = 0 and Shift+Tab gives (0 - 1 + 5) % 5 = 4.
  fieldIndex_ = ((fieldIndex_ < 0 ? (step > 0 ? -1 : 0) : fieldIndex_) + step + count) % count;
}

void Inspector::BeginEdit() {
  int index = 0;
  for (const Row& r : rows_) {
    if (r.kind != Row::Authored) continue;
    // With no field chosen yet (-1), Return starts on the first one. If the object has no authored
    // field, the loop runs out and nothing changes.
    if (index++ != std::max(fieldIndex_, 0)) continue;
    fieldIndex_ = index - 1;
    const nlohmann::json value = Rounded(r.field->write(r.component));
    // A string is edited as its text, without the quotes it has in JSON.
    editText_ = value.is_string() ? value.get<std::string>() : value.dump();
    editing_ = true;
    SDL_StartTextInput();
    return;
  }
}

void Inspector::Commit() {
  int index = 0;
  for (const Row& r : rows_) {
    // The index advances on Authored rows only, because the first test short-circuits; swapping
    // the two tests would break the count.
    if (r.kind != Row::Authored || index++ != fieldIndex_) continue;
    std::string error;
    if (FieldEdit::Set(*r.component, r.field->name, editText_, &error)) {
      editing_ = false;
      message_ = r.component->Type()->name + "." + r.field->name + " set";
      messageIsError_ = false;
    } else {
      // The edit stays open with its text, so a rejected value can be corrected and tried again.
      message_ = error;
      messageIsError_ = true;
    }
    return;
  }
  // The field's row is gone, so there is nothing left to set.
  editing_ = false;
}

// Returns the file's path, or an empty string on failure with the reason in message_. For a whole
// level it climbs from the picked object to its root and exports that.
std::string Inspector::Export(bool wholeLevel) {
  SceneObject* o = picked_.Get();
  if (!o) {
    message_ = "pick an object to export";
    messageIsError_ = true;
    return {};
  }
  if (wholeLevel)
    while (o->Parent()) o = o->Parent();
  std::string error;
  const std::string folder = DataFolder::Path().empty() ? std::string("exports") : DataFolder::Path() + "/exports";
  std::error_code fsError;
  std::filesystem::create_directories(folder, fsError);
  // The object's name makes the file's: only letters, digits, '-' and '_', so that no name leads elsewhere.
  std::string stem = o->name;
  for (char& ch : stem)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') ch = '_';
  // "Robot #3" becomes "Robot__3.json". Objects whose names reduce to the same stem share one file
  // name.
  const std::string file = folder + "/" + (stem.empty() ? std::string("object") : stem) + ".json";
  // A folder that could not be made is tested first, so no write is attempted then and the message
  // names the folder.
  if (fsError || !WriteFileAtomically(file, ContentExport::Object(*o).dump(1) + "\n", &error)) {
    message_ = "export: " + (fsError ? folder + ": " + fsError.message() : error);
    messageIsError_ = true;
    Log::Error(message_);
    return {};
  }
  message_ = "exported " + file;
  messageIsError_ = false;
  Log::Info("inspector: " + message_);
  return file;
}

void Inspector::ObjectRows(Engine& engine) {
  objects_.clear();
  for (auto& r : engine.Roots()) Walk(r.get(), objects_);
  rows_.push_back({Row::Heading, "OBJECTS (" + std::to_string(objects_.size()) + ")  Up/Down, or click the field"});
  auto at = std::find(objects_.begin(), objects_.end(), picked_.Get());
  const int picked = at == objects_.end() ? -1 : int(at - objects_.begin());
  // Keeps the picked object near the middle of the window, except at the ends. Of 40 objects,
  // picking number 20 lists 14 to 25, and picking 38 lists 28 to 39; with nothing picked the list
  // starts at 0.
  const int first = std::clamp(picked - kHierarchyRows / 2, 0, std::max(0, int(objects_.size()) - kHierarchyRows));
  for (int i = first; i < std::min(int(objects_.size()), first + kHierarchyRows); ++i) {
    SceneObject* o = objects_[size_t(i)];
    std::string text = (i == picked ? "> " : "  ") + std::string(size_t(Depth(o)) * 2, ' ') + o->name;
    if (!o->activeInHierarchy()) text += "  (inactive)";
    rows_.push_back({Row::Object, text, o});
  }
}

void Inspector::FieldRows() {
  SceneObject* o = picked_.Get();
  if (!o) {
    rows_.push_back({Row::Heading, "no object picked"});
    return;
  }
  const auto& p = o->transform.localPosition;
  rows_.push_back({Row::Heading, o->Path() + "  at [" + std::to_string(p.x).substr(0, 6) + ", " +
                                     std::to_string(p.y).substr(0, 6) + ", " + std::to_string(p.z).substr(0, 6) + "]"});
  // Runs on across all components without restarting, which is what makes it comparable with
  // fieldIndex_.
  int authored = 0;
  for (auto& c : o->Components()) {
    const ComponentType* type = c->Type();
    if (!type) continue;
    rows_.push_back({Row::Component, type->name + (c->enabled() ? "" : " (disabled)"), o, c.get()});
    std::vector<const FieldInfo*> state;
    for (const FieldInfo* f : type->AllFields()) {
      if (f->kind == FieldKind::State) {
        // State fields are held back and listed after the component's authored ones. They get
        // their own row kind, so Tab, Return and clicks pass over them.
        state.push_back(f);
        continue;
      }
      // The field being edited shows the typed text with "_" as its cursor, unclipped, in place of
      // the live value.
      const bool edited = editing_ && authored == fieldIndex_;
      const std::string value = edited ? editText_ + "_" : Clipped(Shown(*c, *f), 90);
      rows_.push_back({Row::Authored, (authored == fieldIndex_ ? "> " : "  ") + f->name + " = " + value, o, c.get(), f});
      ++authored;
    }
    for (const FieldInfo* f : state)
      rows_.push_back({Row::State, "  " + f->name + " : " + Clipped(Shown(*c, *f), 90) + "   (state)", o,
                       c.get(), f});
  }
}

void Inspector::Rebuild(Engine& engine) {
  rows_.clear();
  const std::string paused = paused_ ? "PAUSED at frame " + std::to_string(engine.Frame()) + "  N: one frame" : "running";
  rows_.push_back({Row::Heading, "INSPECTOR  F1 closes  P pause  " + paused});
  rows_.push_back({Row::Heading, "Tab field  Return edit/set  Esc leave edit  E export object  L export level"});
  ObjectRows(engine);
  FieldRows();
}

void Inspector::Draw(Engine& engine, glm::ivec2 drawable, DrawList& frame) {
  // Stored even while the panel is closed, and before anything is picked: Handle needs both, and
  // does not pick until the engine is known.
  engine_ = &engine;
  camera_ = frame.camera;
  if (!pendingPath_.empty()) {
    for (auto& r : engine.Roots()) {
      const std::string& path = pendingPath_;
      // The first part names a root and the rest is looked up below it: "Level/Robots/R1" searches
      // the root "Level" for "Robots/R1". Without a slash the root itself is the target.
      const std::string first = path.substr(0, path.find('/'));
      if (r->name != first || r->IsDestroyed()) continue;
      SceneObject* found = path.find('/') == std::string::npos ? r.get() : r->FindChild(path.substr(path.find('/') + 1));
      if (found) {
        Pick(found);
        pendingPath_.clear();
        break;
      }
    }
  }
  if (!open_) return;
  Rebuild(engine);
  if (!message_.empty()) rows_.push_back({Row::Message, message_});

  const glm::vec2 size(drawable);
  // 52 rows to the height, but never under 14 pixels: a height of 1040 gives rows of 20, and one
  // of 600 gives 14 with fewer rows fitting.
  rowHeight_ = std::max(14.0f, size.y / 52.0f);
  panelWidth_ = size.x * kPanelShare;
  UiImageItem back;
  SetRectCorners(back.corners, {0.0f, 0.0f}, {panelWidth_, size.y});
  back.colour = {0.05f, 0.06f, 0.1f, 0.82f};
  // Appended after what the frame's UI already holds, so in painter's order the panel covers it.
  frame.ui.push_back(UiItem::Image(std::move(back)));

  // The fields of a big object run past the bottom: the rows scroll so that the chosen field stays in sight.
  const int fit = int(size.y / rowHeight_) - 1;
  // How many field rows to leave out. With 51 rows fitting and the chosen field in row 60, 60 - 51
  // + 3 = 12 are skipped and it is drawn in place 48, just above the bottom.
  size_t skip = 0;
  int authored = 0;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].kind == Row::Authored && authored++ == fieldIndex_ && int(i) >= fit - 2) skip = size_t(int(i) - fit + 3);
  size_t firstField = 0;
  while (firstField < rows_.size() && rows_[firstField].kind != Row::Component) ++firstField;
  rowTops_.assign(rows_.size(), -1e9f);
  float top = size.y - rowHeight_ * 0.5f;
  const float margin = rowHeight_ * 0.4f;
  for (size_t i = 0; i < rows_.size(); ++i) {
    // Skipped rows are the first fields; the headings and the list of objects stay where they are.
    if (i >= firstField && i < firstField + skip && rows_[i].kind != Row::Message) continue;
    // Stops short of the strip kept for the message. It has to continue rather than break, since
    // the message is the last row and must still be reached.
    if (top - rowHeight_ < rowHeight_ * 1.4f && rows_[i].kind != Row::Message) continue;
    const Row& row = rows_[i];
    const bool last = row.kind == Row::Message;
    // The message sits at a fixed height at the bottom, whatever the number of rows above it, and
    // so does not move `top` on.
    const float rowTop = last ? rowHeight_ * 1.2f : top;
    rowTops_[i] = rowTop;
    const bool chosen = (row.kind == Row::Object && row.object == picked_.Get()) ||
                        (row.kind == Row::Authored && row.text.rfind("> ", 0) == 0);
    // The band goes in before its text, or it would be painted over the letters. An authored row
    // counts as chosen by the "> " that FieldRows puts in front, so the two must change together.
    if (chosen || last) {
      UiImageItem band;
      SetRectCorners(band.corners, {0.0f, rowTop - rowHeight_}, {panelWidth_, rowTop});
      band.colour = last ? glm::vec4(0.0f, 0.0f, 0.0f, 0.9f) : glm::vec4(0.25f, 0.35f, 0.6f, 0.7f);
      frame.ui.push_back(UiItem::Image(std::move(band)));
    }
    UiTextItem text;
    text.text = row.text;
    text.fontSize = rowHeight_ * 0.78f;
    text.horizontal = DrawAlign::Start;
    switch (row.kind) {
      case Row::Heading: text.colour = {1.0f, 0.85f, 0.4f, 1.0f}; break;
      case Row::Component: text.colour = {0.55f, 0.85f, 1.0f, 1.0f}; break;
      case Row::State: text.colour = {0.6f, 0.62f, 0.68f, 1.0f}; break;
      case Row::Message: text.colour = messageIsError_ ? glm::vec4(1.0f, 0.45f, 0.4f, 1.0f) : glm::vec4(0.6f, 1.0f, 0.6f, 1.0f); break;
      default: text.colour = glm::vec4(1.0f); break;
    }
    if (row.kind == Row::Authored && editing_ && chosen) text.colour = {1.0f, 1.0f, 0.5f, 1.0f};
    SetRectCorners(text.corners, {margin, rowTop - rowHeight_}, {panelWidth_ - margin, rowTop});
    frame.ui.push_back(UiItem::Text(std::move(text)));
    if (!last) top -= rowHeight_;
  }
}

}  // namespace botyard

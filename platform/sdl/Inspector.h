#pragma once
// The live inspector for level authors, in the desktop window (off unless the game was started with
// `--inspector`; F1 opens and closes it). A panel over the game lists the scene's objects; one is picked
// from the list or by a click in the play field (a ray against the bounds of its meshes and roads). Every
// field of every component of the picked object is shown from the type table, authored and state apart, read
// again every frame. Authored fields are edited through their codecs (FieldEdit); the game can be paused
// and stepped one frame at a time; the picked object or its whole level is exported as content JSON.
//
// Keys while it is open: Up/Down pick the previous/next object, Tab/Shift+Tab the field to edit, Return
// edits it and sets it, Escape leaves the edit, P pauses, N steps one frame while paused, E exports the
// object, L its level (into <data folder>/exports). Clicks on the panel pick rows; clicks beside it, and
// right clicks anywhere, pick in the play field. Nothing it takes reaches the game.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/DrawList.h"

union SDL_Event;

namespace botyard {

class Engine;
class SceneObject;
class Component;
struct FieldInfo;

class Inspector {
 public:
  // `allowed`: F1 opens it (the game was started with --inspector); otherwise F1 does nothing.
  explicit Inspector(bool allowed) : allowed_(allowed) {}

  // Opens it on the object at `path` ("Level/Road") as soon as that object exists.
  void OpenOn(std::string path);
  bool IsOpen() const { return open_; }
  bool Paused() const { return open_ && paused_; }

  // A window event; true when the inspector took it (the game must not see it).
  bool Handle(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawable);
  // Whether the engine runs a frame now: always unless paused, once per step while paused.
  bool TakeFrame();
  // Adds the panel to a frame built for `drawable` pixels (its camera picks in the play field).
  void Draw(Engine& engine, glm::ivec2 drawable, DrawList& frame);

  // The inspector's own actions, as its keys and clicks do them.
  void Pick(SceneObject* object);
  void PickAt(Engine& engine, glm::vec2 pixel, const DrawCamera& camera);
  SceneObject* Picked() const { return picked_.Get(); }
  // Writes the picked object (or the whole level it belongs to) as content JSON; the file's path, or "".
  std::string Export(bool wholeLevel);

 private:
  struct Row {
    enum Kind { Heading, Object, Component, Authored, State, Message } kind;
    std::string text;
    SceneObject* object = nullptr;
    botyard::Component* component = nullptr;
    const FieldInfo* field = nullptr;
  };
  void Rebuild(Engine& engine);
  void ObjectRows(Engine& engine);
  void FieldRows();
  void MoveObject(int step);
  void MoveField(int step);
  void BeginEdit();
  void Commit();
  bool HandleKey(const SDL_Event& e);
  bool HandleClick(glm::vec2 pixel);

  bool allowed_;
  bool open_ = false;
  bool paused_ = false;
  bool step_ = false;
  std::string pendingPath_;
  Ref<SceneObject> picked_;
  std::vector<SceneObject*> objects_;  // the hierarchy, depth first, as this frame found it
  std::vector<Row> rows_;              // the panel as last drawn
  std::vector<float> rowTops_;         // pixel y (up) of each row's top edge, as last drawn
  float rowHeight_ = 0.0f;
  float panelWidth_ = 0.0f;
  int fieldIndex_ = -1;  // among the picked object's authored fields
  bool editing_ = false;
  std::string editText_;
  std::string message_;
  bool messageIsError_ = false;
  Engine* engine_ = nullptr;
  DrawCamera camera_;
};

}  // namespace botyard

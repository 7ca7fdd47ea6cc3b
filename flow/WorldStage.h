#pragma once
// Dresses the field in the world of the level being played: every 20 levels the field, the bands around it,
// the roads, the fence, the yard, the light, the sky, the props and the music change together, and the HUD
// names the world. It reads the level the level manager has put in the scene; a new level of the same world
// only gets its roads painted, and nothing it changes reaches how a level plays (the props hold no colliders
// and draw no numbers from the game's random stream).
#include <cstdint>
#include <string>
#include <vector>

#include "flow/LevelManager.h"
#include "flow/MusicPlayer.h"
#include "flow/WorldTable.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiText.h"

namespace botyard {

class WorldStage : public Component {
 public:
  Asset<WorldTable> table;
  Ref<LevelManager> levels;
  Ref<MeshRenderer> field;
  Ref<MeshRenderer> bands;
  Ref<MeshRenderer> apron;
  std::vector<Ref<MeshRenderer>> fences;
  Ref<Light> sun;
  Ref<Camera> camera;
  Ref<SceneObject> decorParent;  // the world's props are cloned under it
  Ref<MusicPlayer> music;
  Ref<UiText> nameText;

  int32_t worldIndex = -1;  // state: the world shown, -1 before the first
  std::string worldName;    // state

  void Start() override;
  void Update() override;

 private:
  void Dress();
  void Show(const WorldLook& world);
  Ref<SceneObject> dressedLevel;
  Ref<SceneObject> decor;
  std::string sceneTrack;  // the music player's own track, for a world that names none
  bool dressed = false;
};

}  // namespace botyard

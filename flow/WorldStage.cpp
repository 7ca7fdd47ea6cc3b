#include "flow/WorldStage.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/path/Path.h"

namespace botyard {

BOTYARD_COMPONENT(WorldStage) {
  t.Field("table", &WorldStage::table);
  t.Field("levels", &WorldStage::levels);
  t.Field("field", &WorldStage::field);
  t.Field("bands", &WorldStage::bands);
  t.Field("apron", &WorldStage::apron);
  t.Field("fences", &WorldStage::fences);
  t.Field("sun", &WorldStage::sun);
  t.Field("camera", &WorldStage::camera);
  t.Field("decorParent", &WorldStage::decorParent);
  t.Field("music", &WorldStage::music);
  t.Field("nameText", &WorldStage::nameText);
  t.State("worldIndex", &WorldStage::worldIndex);
  t.State("worldName", &WorldStage::worldName);
  t.Check([](const WorldStage& s) -> std::string {
    if (!s.table) return "table names no world table";
    return s.levels ? "" : "levels is not set";
  });
}

void WorldStage::Start() {
  if (MusicPlayer* m = music.Get()) sceneTrack = m->playTrack;
  Dress();
}

// The level manager clones its level in its own Start, and again on the N key: a level in the scene that
// is not the one dressed is dressed before the frame is drawn.
void WorldStage::Update() {
  const LevelManager* lm = levels.Get();
  if (lm && lm->clonedLevel.Get() != dressedLevel.Get()) Dress();
}

void WorldStage::Dress() {
  LevelManager* lm = levels.Get();
  if (!lm || !table) return;
  SceneObject* level = lm->clonedLevel.Get();
  if (!level && dressed) return;
  dressed = true;
  dressedLevel = level;
  const int index = table->IndexFor(lm->PlayedLevel());
  if (index < 0) return;
  const WorldLook& world = table->worlds[size_t(index)];
  if (index != worldIndex) {
    worldIndex = index;
    worldName = world.name;
    Show(world);
  }
  // Bonus levels keep their gold roads in every world.
  if (!level || lm->IsBonusLevel()) return;
  static thread_local std::vector<Path*> roads;
  roads.clear();
  level->GetComponentsInChildren<Path>(roads, true);
  for (Path* road : roads) road->drawColor = world.road;
}

void WorldStage::Show(const WorldLook& world) {
  if (MeshRenderer* m = field.Get()) m->material() = world.field;
  if (MeshRenderer* m = bands.Get()) m->material() = world.bands;
  if (MeshRenderer* m = apron.Get()) m->material() = world.apron;
  for (const Ref<MeshRenderer>& f : fences)
    if (MeshRenderer* m = f.Get()) m->material() = world.fence;
  if (Light* l = sun.Get()) {
    l->color = world.sunColor;
    l->intensity = world.sunIntensity;
    l->ambient = world.ambient;
  }
  if (Camera* c = camera.Get()) c->clearColor = world.sky;
  if (SceneObject* old = decor.Get()) {
    // Off at once, so the old props are not drawn in the frame the new ones come.
    old->SetActive(false);
    Engine::Destroy(old);
  }
  decor = world.decor ? Engine::Clone(world.decor, decorParent.Get()) : nullptr;
  if (MusicPlayer* m = music.Get()) m->playTrack = world.music.empty() ? sceneTrack : world.music;
  if (UiText* t = nameText.Get()) t->text = world.name;
}

}  // namespace botyard

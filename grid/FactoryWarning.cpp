/*
 * Works out afresh each frame whether the warning applies; a match being destroyed holds it back.
 */
#include "grid/FactoryWarning.h"

#include "flow/GameManager.h"
#include "grid/RobotFactory.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(FactoryWarning) { t.Field("warning", &FactoryWarning::warning); }

void FactoryWarning::Update() {
  SceneObject* w = warning.Get();
  if (!w) return;
  GameManager* gm = GameManager::Instance();
  const RobotFactory* factory = RobotFactory::instance.Get();
  const bool show = gm && gm->CheckState(GameState::Play) && factory && factory->ReturnEmptyTilesCount() == 1 &&
                    !factory->destingMatch;
  // SetActive is called only on a change, not every frame the warning stays as it is.
  if (w->activeSelf() != show) w->SetActive(show);
}

}  // namespace botyard

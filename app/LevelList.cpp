/*
 * Finds the level names by loading scenes one after another in a temporary engine until one holds
 * a LevelManager, then copies the names out before that engine is destroyed. False leaves the list
 * empty, and true can come with an empty list too, so a caller must check both.
 */
#include "app/LevelList.h"

#include <algorithm>
#include <memory>

#include "flow/LevelManager.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace botyard {

bool LevelList::Read(const std::string& contentFolder, const std::string& scene, std::vector<std::string>& names,
                     std::string* found) {
  names.clear();
  // The scene is loaded again by the run itself: its content reports come from there, once.
  Log::SetStderr(false);
  bool ok = false;
  {
    EngineOptions eo;
    eo.contentFolder = contentFolder;
    Engine engine(eo);
    std::vector<std::string> scenes = engine.GetContent().BuildOrder();
    if (!scene.empty()) scenes.insert(scenes.begin(), scene);
    for (const std::string& s : scenes) {
      if (!engine.LoadSceneNow(s)) continue;
      const LevelManager* lm = Engine::FindObjectOfType<LevelManager>();
      if (!lm) continue;
      // Levels come before bonus levels; empty templates are skipped and a name listed twice keeps
      // its first place.
      for (const auto* list : {&lm->levels, &lm->bonusLevels})
        for (const Template& t : *list)
          if (t && std::find(names.begin(), names.end(), t.Name()) == names.end()) names.push_back(t.Name());
      if (found) *found = s;
      ok = true;
      break;
    }
  }
  // Turned on again only after the inner block, so the engine's teardown is silent as well.
  Log::SetStderr(true);
  return ok;
}

std::string LevelList::Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace botyard

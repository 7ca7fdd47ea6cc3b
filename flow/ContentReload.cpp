/*
 * Polls the watched template files and passes each changed one to Take, which asks the content to
 * reload it. A refusal is logged and shown on screen, and the scene is left alone; an accepted
 * template clears the notice and, if a LevelManager exists, reloads the active scene.
 */
#include "flow/ContentReload.h"

#include "flow/LevelManager.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/ScreenNotice.h"

namespace botyard {

ContentReload::ContentReload(Engine& engine) : engine_(engine), watch_(engine.GetContent()) {
  Log::Info("content: watching " + std::to_string(watch_.Watched()) + " template files in " +
            engine.GetContent().Folder());
}

void ContentReload::Poll(double now) {
  for (const std::string& name : watch_.Poll(now)) Take(name);
}

void ContentReload::Take(const std::string& name) {
  LevelManager* levels = Engine::FindObjectOfType<LevelManager>();
  // Only the level now on the field gets the playability check. Any other template just has to
  // load, yet taking it still starts the running level over.
  const bool playing = levels && levels->SpawnedName() == name;
  // The level being played must stay playable: one that could never end is refused like a broken file.
  std::function<std::string(SceneObject&)> check;
  if (playing && levels->checkPlayable && LevelManager::levelCheck)
    check = [name](SceneObject& level) {
      // An empty reason means playable and must stay empty, so the prefix is added only to a real
      // one.
      const std::string why = LevelManager::levelCheck(level);
      return why.empty() ? why : "level \"" + name + "\" cannot be played: " + why;
    };
  std::string error;
  if (!engine_.GetContent().ReloadTemplate(name, &error, check)) {
    Log::Error("content: " + name + " changed on disk and is refused; the game goes on as it was");
    ScreenNotice::Show(error + "\n" + name + " is refused; the game goes on as it was");
    return;
  }
  ScreenNotice::Clear();
  Log::Info("content: " + name + " read again" + (levels ? "; the level starts over" : ""));
  if (!levels) return;
  levels->AskAgain();
  engine_.ReloadActiveScene();
}

}  // namespace botyard

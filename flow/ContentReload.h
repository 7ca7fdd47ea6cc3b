#pragma once
// `--watch-content`: template files read again when they change on disk, for the people who build levels.
// A template that loads (and, for the level being played, can be played) is taken, and the level starts
// over with it: its new roads, towers and robots. One that is refused changes nothing: its first content
// error is logged and shown over the game, and the level as it was runs on.
#include <string>

#include "platform/core/ContentWatch.h"

namespace botyard {

class Engine;

class ContentReload {
 public:
  explicit ContentReload(Engine& engine);
  // Looks at the files (at most once a second of `now`) and takes what changed.
  void Poll(double now);

 private:
  void Take(const std::string& name);

  Engine& engine_;
  ContentWatch watch_;
};

}  // namespace botyard

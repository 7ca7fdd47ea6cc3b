#pragma once
// The music follows the game: a lively loop while a level is played, a calmer one on the screens around it,
// and the end of a level gets its jingle (a win or a loss) as the music changes.
#include <string>

#include "flow/GameState.h"
#include "platform/core/Component.h"

namespace botyard {

class MusicPlayer : public Component {
 public:
  std::string playTrack = "music_play";
  std::string screenTrack = "music_menu";

  void Update() override;

 private:
  GameState last = GameState::Start;
};

}  // namespace botyard

#include "flow/MusicPlayer.h"

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "platform/core/Reflect.h"
#include "platform/services/Sound.h"

namespace botyard {

BOTYARD_COMPONENT(MusicPlayer) {
  t.Field("playTrack", &MusicPlayer::playTrack);
  t.Field("screenTrack", &MusicPlayer::screenTrack);
}

void MusicPlayer::Update() {
  GameManager* gm = GameManager::Instance();
  const GameState state = gm ? gm->gameState : GameState::Start;
  if (state != last) {
    if (state == GameState::Completed) Feedback::Play(Moment::Win);
    if (state == GameState::GameOver) Feedback::Play(Moment::Loss);
    last = state;
  }
  // Asking for the track that plays already changes nothing, so this may ask every frame.
  Sound::PlayMusic(state == GameState::Play ? playTrack : screenTrack);
}

}  // namespace botyard

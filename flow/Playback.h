#pragma once
// Playing a level again for the player to watch: the expert autoplayer showing how the lost level is won
// ("show me"), or a won attempt of the player's own from the replay store. The screens ask for it; the
// autoplayer's folder, above them, does it (and installs itself here). While one plays and until the next
// scene load after it, the scene is a playback's: its panels report nothing and store nothing.
#include <string>

namespace botyard {

class Playback {
 public:
  enum class Verdict { None, Won, Lost, Skipped };
  virtual ~Playback() = default;
  // The expert plays the latest attempt's level from its start, with the same seed. False when there is
  // no attempt to show (or a playback is on already).
  virtual bool ShowMe() = 0;
  // Whether a won attempt at `level` can be watched, and watching it.
  virtual bool CanWatch(const std::string& level) = 0;
  virtual bool WatchReplay(const std::string& level) = 0;

  static inline Playback* installed = nullptr;
  static inline bool inScene = false;
  static inline Verdict verdict = Verdict::None;  // how the last demo ended
};

}  // namespace botyard

#pragma once
// The level templates a scene's LevelManager plays, its levels and then its bonus levels: read by building
// the scene in an engine of its own and asking the component, as the game itself would. Nothing of that
// engine outlives the call (settings stay in memory, nothing is played).
#include <string>
#include <vector>

namespace botyard {

class LevelList {
 public:
  // `scene` first, then the scenes of the build order in turn, until one has a LevelManager (a run that
  // starts in the loading scene goes on to the game's); `found` is set to the scene read. False when none
  // has one.
  static bool Read(const std::string& contentFolder, const std::string& scene, std::vector<std::string>& names,
                   std::string* found = nullptr);
  // "a, b, c".
  static std::string Joined(const std::vector<std::string>& names);
};

}  // namespace botyard

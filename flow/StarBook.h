#pragma once
// The best stars the player has earned on each level, by the level's template name ("Level7", "Bonus2",
// "Level137"), and what they pay: a new star pays kCoinsPerStar coins the first time it is earned, and every
// kStarsPerChest stars in all give a visit to the chest room.
//
// Kept in <data folder>/stars.json, a file of its own rather than keys in settings.json: stars only ever go
// up, so every write first reads the file again and keeps the higher of the two for each level. A second copy
// of the game (another window, a browser tab) then never rolls back a star, which a settings write, always
// the whole of one copy's view, would. The file is read as carefully as the settings: a torn or hostile file
// is reported and moved aside (a hostile entry alone is skipped, the others kept), and one that cannot be
// read is left as it is, this run storing nothing over it. A star that could not be stored pays nothing, so
// it still pays once when a later run stores it.
//
// { "stars": { "Level7": 3, "Bonus2": 1 }, "chestVisits": 2 }
#include <map>
#include <string>

#include "platform/core/Engine.h"

namespace botyard {

class StarBook : public EngineSystem {
 public:
  static constexpr int kMaxStars = 3;
  static constexpr int kCoinsPerStar = 10;
  static constexpr int kStarsPerChest = 15;

  static StarBook& Get() { return Engine::Get().Service<StarBook>(); }

  struct Earned {
    int newStars = 0;  // stars above the level's best before, stored
    int coins = 0;     // what they pay
  };
  // Records `stars` for the level when they beat its best. Only stars that reached the disk are new.
  Earned Record(const std::string& level, int stars);
  int Best(const std::string& level);
  int Total();
  // The chest-room visits the stars have earned and the player has not had yet.
  int ChestVisitsDue();
  void TakeChestVisit();
  // Stars still needed for the next visit (1 … kStarsPerChest).
  int StarsToNextChest();

 private:
  struct Book {
    std::map<std::string, int> best;
    int chestVisits = 0;
  };
  void Load();
  // Reads the file into `into`, keeping the higher value of each. False when the file must be left alone.
  bool MergeFromDisk(Book& into, bool moveAsideWhenBroken);
  bool Save();

  Book book_;
  bool loaded_ = false;
  bool keepFile_ = false;
  std::string path_;
};

}  // namespace botyard

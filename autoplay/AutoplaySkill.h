#pragma once
// How well the autoplayer plays: how quickly it reacts, how far off its aim lands, how its hand moves and how
// far ahead it thinks. Each named skill is one row of a fixed table.
#include <string>
#include <vector>

namespace botyard {

enum class AutoplayPlanning {
  None,    // never touches the screen
  Random,  // random moments, random drags
  Casual,  // the robot nearest its tower, where it stands now, colour be what it may
  Greedy,  // the reachable robots where they stand now, colours that join or finish a match first
  Expert,  // leads walking robots by the hook's flight, plans matches, keeps the factory free, guards the tower
};

struct AutoplaySkill {
  std::string name;
  AutoplayPlanning planning = AutoplayPlanning::None;
  // Seconds from the moment the player could act (the hook back, a fresh look at the field) to its press.
  float reactionMin = 0, reactionMax = 0;
  // World units: the launcher is sent up to this far to either side of where the player meant it.
  float aimError = 0;
  // Hand speed: a drag takes dragBase + dragPerUnit × (world units the launcher travels), within dragMax.
  float dragBase = 0, dragPerUnit = 0, dragMax = 0;
  // Seconds between the end of the drag and the release. The expert holds until its moment comes, up to
  // holdMax; the others hold for a random time in the range.
  float holdMin = 0, holdMax = 0;

  // The skill of that name, or null.
  static const AutoplaySkill* Find(const std::string& name);
  static const std::vector<AutoplaySkill>& All();
  // "none, random, casual, greedy, expert", for messages.
  static std::string NameList();
};

}  // namespace botyard

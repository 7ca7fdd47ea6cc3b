#pragma once
// The factory's receiving row as the autoplayer pictures it, to try out a throw before making it: a robot
// goes after the run of its colour (or onto the first free tile), a third of a colour in a run destroys the
// three, and the gaps close. A match still being destroyed on the real row is counted as done.
#include <array>
#include <vector>

#include "grid/PlaceableObjectType.h"

namespace botyard {

class GridModel {
 public:
  static constexpr int kColours = 4;

  GridModel() = default;
  // `emptyElsewhere`: free tiles in the rows that never receive robots (they keep a full row from losing).
  GridModel(const std::vector<PlaceableObjectType>& row, int emptyElsewhere);
  // The same as a fresh model of this row, in the room this one already has.
  void Reset(const std::vector<PlaceableObjectType>& row, int emptyElsewhere);

  // Parks one robot; true when it made a match.
  bool Place(PlaceableObjectType colour);
  int Empty() const;
  // Every tile taken and no match under way: the factory loses.
  bool Full() const { return Empty() == 0; }
  int Count(PlaceableObjectType colour) const { return counts_[size_t(colour)]; }
  int Width() const { return int(row_.size()); }
  const std::vector<PlaceableObjectType>& Row() const { return row_; }

 private:
  void SettleMatches();
  void CloseUp();  // the gaps close to the left
  void Recount();

  std::vector<PlaceableObjectType> row_;
  int emptyElsewhere_ = 0;
  std::array<int, kColours> counts_{};
};

}  // namespace botyard

#include "autoplay/GridModel.h"

#include <algorithm>

namespace botyard {

namespace {
constexpr PlaceableObjectType kEmpty = PlaceableObjectType::empty;
}

GridModel::GridModel(const std::vector<PlaceableObjectType>& row, int emptyElsewhere) { Reset(row, emptyElsewhere); }

void GridModel::Reset(const std::vector<PlaceableObjectType>& row, int emptyElsewhere) {
  row_.assign(row.begin(), row.end());
  emptyElsewhere_ = std::max(0, emptyElsewhere);
  SettleMatches();
}

int GridModel::Empty() const {
  return emptyElsewhere_ + int(std::count(row_.begin(), row_.end(), kEmpty));
}

void GridModel::CloseUp() {
  // The robots keep their order; the free tiles all look alike (a stable partition, without its buffer).
  std::fill(std::remove(row_.begin(), row_.end(), kEmpty), row_.end(), kEmpty);
}

void GridModel::Recount() {
  counts_.fill(0);
  for (PlaceableObjectType c : row_)
    if (c != kEmpty) ++counts_[size_t(c)];
}

void GridModel::SettleMatches() {
  // Three of a colour side by side go; the rest close up to the left in their order.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i + 2 < row_.size(); ++i) {
      const PlaceableObjectType c = row_[i];
      if (c != kEmpty && row_[i + 1] == c && row_[i + 2] == c) {
        row_[i] = row_[i + 1] = row_[i + 2] = kEmpty;
        again = true;
        break;
      }
    }
  }
  CloseUp();
  Recount();
}

bool GridModel::Place(PlaceableObjectType colour) {
  if (colour == kEmpty || row_.empty()) return false;
  const int width = Width();
  thread_local std::vector<int> same;  // where the colour stood before the robot came
  same.clear();
  for (int x = 0; x < width; ++x)
    if (row_[size_t(x)] == colour) same.push_back(x);
  if (same.empty()) {
    auto free = std::find(row_.begin(), row_.end(), kEmpty);
    if (free == row_.end()) return false;  // not placed: nothing of its colour and no free tile
    *free = colour;
    Recount();
    return false;
  }
  const int first = same.front();
  const int p = first + int(same.size());
  if (p >= width) return false;
  // The factory's exchanges through the insertion tile: everything after the run moves one to the right.
  for (int x = first; x < width; ++x)
    if (std::find(same.begin(), same.end(), x) == same.end()) std::swap(row_[size_t(x)], row_[size_t(p)]);
  row_[size_t(p)] = colour;
  bool matched = false;
  if (same.size() >= 2 && row_[size_t(first)] == colour && row_[size_t(first + 1)] == colour &&
      row_[size_t(first + 2)] == colour) {
    row_[size_t(first)] = row_[size_t(first + 1)] = row_[size_t(first + 2)] = kEmpty;
    matched = true;
    CloseUp();
  }
  Recount();
  return matched;
}

}  // namespace botyard

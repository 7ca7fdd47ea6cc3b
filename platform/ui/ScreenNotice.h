#pragma once
// A line over everything else on the screen, for the people who build the game rather than for its
// players: a level file read again while the game runs and refused for a content error says so here, in
// the window and in screenshots alike, until a good read clears it.
#include <string>

namespace botyard {

class ScreenNotice {
 public:
  static void Show(std::string text) { text_ = std::move(text); }
  static void Clear() { text_.clear(); }
  static const std::string& Text() { return text_; }

 private:
  static inline std::string text_;
};

}  // namespace botyard

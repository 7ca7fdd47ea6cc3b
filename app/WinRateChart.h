#pragma once
// The levels report's chart: win rate per level, one bar per skill (one line per skill past twenty levels), drawn by the game's own renderer into an
// offscreen frame (EGL, no display needed) and written as a PNG.
#include <string>
#include <vector>

namespace botyard {

struct DrawList;

class WinRateChart {
 public:
  // rates[level][skill], each 0..1. False with `error` set when no frame can be drawn or written.
  static bool Write(const std::string& file, const std::string& contentFolder, const std::string& title,
                    const std::vector<std::string>& levels, const std::vector<std::string>& skills,
                    const std::vector<std::vector<double>>& rates, std::string& error);

 private:
  static bool Render(const std::string& file, const std::string& contentFolder, const DrawList& list,
                     std::string& error);
};

}  // namespace botyard

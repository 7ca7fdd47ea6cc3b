#pragma once
// Between levels the autoplayer goes on as a person would: it reads the screen for a moment, then taps its
// big button — play on the home screen, claim on the level-complete screen, replay after a loss, in the chest
// room a chest while keys last and then no thanks. It taps only a button it can see: live, usable and on top at the point it presses.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Random.h"
#include "autoplay/PointerHand.h"
#include "autoplay/SceneStamp.h"
#include "platform/core/Ref.h"

namespace botyard {

class UiButton;

class ScreenTapper {
 public:
  static constexpr double kReading = 1.2;  // seconds a screen is looked at before its button is tapped
  static constexpr double kTap = 0.12;     // seconds the finger rests on the button

  // Taps when it is time; true while a tap is under way.
  bool Step(double time, PointerHand& hand, RandomStream& random);
  void Forget() { seen_.clear(); }

 private:
  // The point to press a go-on button at, when one can be pressed there.
  bool FindButton(std::string& path, glm::vec2& at);

  // The buttons it may tap, found by name once per scene and level (in the scene's order), not every frame.
  std::vector<Ref<UiButton>> buttons_;
  SceneStamp stamp_;
  bool found_ = false;
  std::string seen_;  // the button looked at, by object path
  double seenAt_ = 0;
  double liftAt_ = -1;
};

}  // namespace botyard

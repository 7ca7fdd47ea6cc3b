#include "platform/core/Component.h"
#pragma once
// Gives its object a random tint once, on creation, drawn in HSV within authored ranges. Only this
// object's renderer changes: it holds its own copy of the material.

namespace botyard {

class RandomColor : public Component {
 public:
  // Each 0 … 1. Left unauthored they read 0, as every number of a fresh component does.
  float hueMin = 0, hueMax = 0;
  float saturationMin = 0, saturationMax = 0;
  float valueMin = 0, valueMax = 0;

  void OnCreate() override;
};

}  // namespace botyard

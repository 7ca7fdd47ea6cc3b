#pragma once
// A skin: the looks a few UI elements take. A data asset (content/data/skins), read by name.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Reflect.h"

namespace botyard {

struct SkinData {
  std::string skinName;
  // Buttons
  std::string playButton;    // sprite of the play control
  std::string replayButton;  // no element takes it yet
  // Collectable
  std::string coin;  // sprite of every coin icon
  // Colors
  glm::vec4 playButtonColor{1.0f};  // the play control's text
};

BOTYARD_RECORD(SkinData) {
  r.Field("skinName", &SkinData::skinName);
  r.Field("playButton", &SkinData::playButton);
  r.Field("replayButton", &SkinData::replayButton);
  r.Field("coin", &SkinData::coin);
  r.Field("playButtonColor", &SkinData::playButtonColor);
}

}  // namespace botyard

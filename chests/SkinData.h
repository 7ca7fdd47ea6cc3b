#pragma once
// A skin: the looks a few UI elements take, and the play field's rig, factory frame and robot antennae. A
// data asset (content/data/skins), read by name. Every field past the UI's has the classic look as its
// default, so a skin file written before the field existed still reads (and looks as it did).
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "platform/core/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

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
  // Rig
  Material hook{{0.35f, 0.37f, 0.42f, 1.0f}};        // the hook's shaft and bar
  Material hookAccent{{0.9f, 0.25f, 0.2f, 1.0f}};    // its claws
  Primitive hookClaw = Primitive::Box;               // the claws' shape
  Material trim{{0.95f, 0.72f, 0.15f, 1.0f}};        // the launcher's base and the tiles' rims
  glm::vec4 rope{0.3f, 0.22f, 0.12f, 1.0f};
  // Factory
  Material frame{{0.85f, 0.45f, 0.12f, 1.0f}};       // the wall and pillars around the tiles
  Material frameAccent{{0.15f, 0.15f, 0.18f, 1.0f}}; // the band along the wall's top
  // Robots: only the antenna's tip; a robot's body keeps its colour, the one thing that tells robots apart.
  Material antenna{{1.0f, 1.0f, 1.0f, 1.0f}, {0.55f, 0.55f, 0.5f}};
  Primitive antennaTip = Primitive::Sphere;
};

BOTYARD_RECORD(SkinData) {
  r.Field("skinName", &SkinData::skinName);
  r.Field("playButton", &SkinData::playButton);
  r.Field("replayButton", &SkinData::replayButton);
  r.Field("coin", &SkinData::coin);
  r.Field("playButtonColor", &SkinData::playButtonColor);
  r.Field("hook", &SkinData::hook);
  r.Field("hookAccent", &SkinData::hookAccent);
  r.Field("hookClaw", &SkinData::hookClaw);
  r.Field("trim", &SkinData::trim);
  r.Field("rope", &SkinData::rope);
  r.Field("frame", &SkinData::frame);
  r.Field("frameAccent", &SkinData::frameAccent);
  r.Field("antenna", &SkinData::antenna);
  r.Field("antennaTip", &SkinData::antennaTip);
  // A plane is ten units across: as a claw's or an antenna's tip it would cover the field.
  r.Finish([](SkinData& skin, LoadContext& ctx) {
    const SkinData classic;
    for (auto [name, shape, fallback] : {std::tuple{"hookClaw", &skin.hookClaw, classic.hookClaw},
                                         std::tuple{"antennaTip", &skin.antennaTip, classic.antennaTip}})
      if (*shape == Primitive::Plane) {
        ctx.Error(std::string(name) + ": a Plane is no shape for a tip; " + EnumName(fallback) + " is used");
        *shape = fallback;
      }
    return true;
  });
}

}  // namespace botyard

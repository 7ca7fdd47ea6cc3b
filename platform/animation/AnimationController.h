#pragma once
// Animation controller: integer, float and bool parameters and states authored in content. A state holds
// property tracks (local position, rotation, scale; colour of a UiImage, UiText or MeshRenderer; CanvasGroup
// alpha), on this object or on a child by path, looping or not. The current state changes by Play(name) or
// by the first transition whose conditions on the parameters hold. Disabled controllers do not animate.
//
// Content:
//   {"type": "AnimationController", "parameters": {"state": 0},
//    "initial": "Stand",
//    "states": [ {"name": "Stand", "loop": true, "tracks": [...]},
//                {"name": "Walk", "loop": true, "tracks": [
//                   {"target": "Body", "property": "localPosition", "keys": [[0, [0,0,0]], [0.25, [0,0.1,0]]]} ]} ],
//    "transitions": [ {"to": "Walk", "when": [["state", "==", 1]]},
//                     {"to": "Stand", "when": [["state", "==", 0]]} ]}
// The state named "" exists always (an empty state), so Play("") is valid; authors may give it tracks (a
// hit punch). Without `initial` the controller starts at rest, in "" but without playing its tracks.
// Tracks, states and transitions: AnimationTrack.h, AnimationState.h, AnimationTransition.h; the rules of
// time, transitions and the rest pose: README.md beside this file.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"

namespace botyard {

class AnimationController : public Component {
 public:
  AnimationController();
  ~AnimationController() override;
  AnimationController(const AnimationController&) = delete;
  AnimationController& operator=(const AnimationController&) = delete;

  // Parameters never declared nor set read 0 / false; setting an unknown one creates it. Each keeps one
  // number: an integer set as a float is truncated when read as an integer, bools are 0 and 1.
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Starts the named state from its beginning (restarts it when it is already playing). An unknown name
  // is reported and ignored. Before Start, the last name asked for is entered at Start.
  void Play(const std::string& stateName);
  const std::string& CurrentState() const;
  float StateTime() const;

  void Start() override;
  void Update() override;

  // Authored content (see above); read through the type table, where problems are reported with the file.
  // Changes made to them in code are taken up at Start (parameters also by a Get or Set before it).
  nlohmann::json parameters = nlohmann::json::object();
  nlohmann::json states = nlohmann::json::array();
  nlohmann::json transitions = nlohmann::json::array();
  std::string initial;
  // Runs on real time instead of game time: the screens of a pause keep moving while the game stands still.
  bool unscaledTime = false;

  // Reads the authored fields from content (defined beside the type table entry).
  struct ContentFields;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace botyard

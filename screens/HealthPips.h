#pragma once
// A row of pips over something that takes hits (the tower): one pip per hit it can still take, so what the
// player reads is the count of robots that may still get through. The row is built on a canvas, pinned
// above this object by a UiWorldAnchor, and shown while the object stands and the HUD is up.
//
// The health is read through the engine's field table from a component on this object, named as
// "Type.field" in content (the way --watch names a field): the screens never include the grid, and the
// tower keeps its own bar and number untouched.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace botyard {

struct ComponentType;
struct FieldInfo;

class HealthPips : public Component {
 public:
  std::string health;      // "Type.field": the health now
  std::string fullHealth;  // "Type.field": the health at full
  float perPip = 0.5f;     // the health one pip stands for: what one robot takes
  Ref<SceneObject> canvas;  // the canvas root the row is built on
  glm::vec3 worldOffset{0.0f};
  glm::vec2 screenOffset{0.0f};
  int perRow = 4;
  float pipSize = 40.0f;
  float gap = 8.0f;
  float padding = 12.0f;
  std::string pipSprite = "disc";
  std::string backSprite = "pill";
  glm::vec4 litColor{0.3f, 0.9f, 0.4f, 1.0f};
  glm::vec4 lastColor{1.0f, 0.3f, 0.22f, 1.0f};  // the one pip left, pulsing
  glm::vec4 spentColor{0.1f, 0.1f, 0.14f, 0.55f};
  glm::vec4 backColor{0.06f, 0.07f, 0.12f, 0.7f};

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Pips lit now and at full health; 0 before the row is built or when the fields cannot be read.
  int Left() const;
  int Full() const { return int(pips_.size()); }
  SceneObject* Row() const { return row_.Get(); }
  // The health still standing over every HealthPips of the scene (broken ones count as none left), as a
  // fraction of their full health; 1 when there are none or none has health.
  static float SceneHealthLeft();

  // The component and field that a "Type.field" names on this object, or an error text.
  struct Source {
    const Component* component = nullptr;
    const FieldInfo* field = nullptr;
    std::string error;
    float Read() const;
  };
  Source Find(const std::string& typeField) const;

 private:
  int PipsFor(float value) const;
  bool HudShown() const;
  void Build();
  void Paint(float dt);

  // The health field as last resolved, with the name it was resolved from: looked up again only when the
  // name changes or the component goes (read every frame, and a lookup costs strings).
  float Health() const;
  mutable std::string healthName_;
  mutable Ref<Component> healthComponent_;
  mutable const FieldInfo* healthField_ = nullptr;

  Ref<SceneObject> row_;
  std::vector<Ref<SceneObject>> pips_;
  std::vector<float> pop_;  // seconds since each pip went out; negative while lit
  int shownLeft_ = -1;
};

}  // namespace botyard

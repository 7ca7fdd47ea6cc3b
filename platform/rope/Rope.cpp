#include "platform/rope/Rope.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

namespace {

constexpr int kMaxPoints = 256;

glm::vec3 EndPosition(const Ref<SceneObject>& end, const Rope& rope) {
  if (SceneObject* o = end.Get()) return o->transform.Position();
  return rope.transform().Position();
}

}  // namespace

BOTYARD_COMPONENT(Rope) {
  t.Field("startPoint", &Rope::startPoint);
  t.Field("endPoint", &Rope::endPoint);
  t.Field("segments", &Rope::segments);
  t.Field("restLength", &Rope::restLength);
  t.Field("width", &Rope::width);
  t.Field("color", &Rope::color);
}

BOTYARD_COMPONENT(RopeCursor) {
  t.Field("rope", &RopeCursor::rope);
  t.Action("ChangeLength", &RopeCursor::ChangeLength);
}

void Rope::Start() {
  sim_ = RopeSim(std::clamp(segments, 2, kMaxPoints), restLength);
  sim_.Reset(EndPosition(startPoint, *this), EndPosition(endPoint, *this));
  restLength = sim_.RestLength();
  ready_ = true;
}

void Rope::LateUpdate() {
  if (!ready_) Start();
  sim_.Step(Time::deltaTime, EndPosition(startPoint, *this), EndPosition(endPoint, *this));
}

// `restLength` follows the cursor too, so a watch on Rope.restLength shows the rope being paid out.
float Rope::RestLength() const { return ready_ ? sim_.RestLength() : std::max(restLength, RopeSim::kMinLength); }

void Rope::SetLength(float length) {
  sim_.SetLength(length);
  restLength = sim_.RestLength();
}

std::span<const glm::vec3> Rope::Points() const { return sim_.Points(); }

void RopeCursor::ChangeLength(float length) {
  Rope* target = rope.Get();
  if (!target && gameObject()) target = gameObject()->GetComponentInParent<Rope>();
  // A cursor without a rope is a set-up error of the scene; the hook calls this every frame, so stay quiet.
  if (target) target->SetLength(length);
}

}  // namespace botyard

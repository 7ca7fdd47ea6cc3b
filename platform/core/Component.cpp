/*
 * Passes a component's requests on to the engine, which holds the routines and delayed calls,
 * while the component keeps its own flags.
 */
#include "platform/core/Component.h"

#include "platform/core/Check.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cstring>

namespace botyard {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform; }

bool Component::IsLive() const { return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Set before the engine is told, so IsLive already answers with the new state; with no current
  // engine only the flag changes.
  enabled_ = on;
  if (Engine* e = Engine::Current()) e->ComponentLiveChanged(this);
}

void Component::StartRoutine(Routine routine) {
  if (!BOTYARD_CHECK(object_ && object_->activeInHierarchy() && !destroyed_,
                     "a routine cannot start on the inactive object \"" + (object_ ? object_->Path() : std::string("?")) +
                         "\""))
    return;
  Engine::Get().Routines().Start(this, std::move(routine));
}

void Component::ScheduleCall(const void* key, size_t keySize, std::function<void()> call, float delay, float every) {
  // The delay becomes an absolute due time: 0.5 asked for at time 10 is due at 10.5, and a
  // negative delay counts as 0. Invoke passes 0 as `every`.
  Engine::Get().calls_.Schedule(this, key, keySize, std::move(call), Time::time + std::max(0.0f, delay), every);
}

bool Component::HasCall(const void* key, size_t keySize) const { return Engine::Get().calls_.Has(this, key, keySize); }

void Component::DropCalls(const void* key, size_t keySize) { Engine::Get().calls_.Drop(this, key, keySize); }

}  // namespace botyard

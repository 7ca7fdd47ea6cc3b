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
  auto dc = std::make_unique<Engine::DelayedCall>();
  dc->owner = Ref<Component>(this);
  dc->call = std::move(call);
  dc->every = every;
  std::memcpy(dc->key.data(), key, keySize);
  dc->keySize = keySize;
  Engine::Get().ScheduleCall(std::move(dc), Time::time + std::max(0.0f, delay));
}

bool Component::HasCall(const void* key, size_t keySize) const { return Engine::Get().HasCall(this, key, keySize); }

void Component::DropCalls(const void* key, size_t keySize) { Engine::Get().DropCalls(this, key, keySize); }

}  // namespace botyard

#include "movement/SwipeLogger.h"

#include "movement/SwipeDetector.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(SwipeLogger) {}

// The subscription lives in this component, so the handler's `this` can never outlive it.
void SwipeLogger::OnCreate() {
  subscription = SwipeDetector::OnSwipe.Subscribe([this](SwipeData data) { SwipeDetect(data); });
}

void SwipeLogger::OnDisable() { subscription.Reset(); }

void SwipeLogger::SwipeDetect(SwipeData data) { Log::Info("Swipe in Direction: " + EnumName(data.Direction)); }

}  // namespace botyard

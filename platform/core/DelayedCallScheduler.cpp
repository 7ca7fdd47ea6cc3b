/*
 * Holds calls in a map ordered by due time and scheduling order, so the next one due is at the
 * front. RunDue takes entries out one by one, and whatever is scheduled or repeated meanwhile
 * waits in callsAdded_ until the pass ends. Has and Drop therefore look in three places: the map,
 * the waiting nodes and the call now running.
 */
#include "platform/core/DelayedCallScheduler.h"

#include <cstring>

#include "platform/core/Component.h"

namespace botyard {

namespace {
constexpr double kEpsilon = 1e-9;

bool SameCall(const Ref<Component>& owner, const std::array<char, 24>& k, size_t n, const Component* c,
              const void* key, size_t keySize) {
  return owner == c && n == keySize && std::memcmp(k.data(), key, keySize) == 0;
}
}  // namespace

void DelayedCallScheduler::Schedule(Component* owner, const void* key, size_t keySize, std::function<void()> call,
                                    double due, double every) {
  auto dc = std::make_unique<DelayedCall>();
  dc->owner = Ref<Component>(owner);
  dc->call = std::move(call);
  dc->every = every;
  // keySize may be at most 24, the size of the array.
  std::memcpy(dc->key.data(), key, keySize);
  dc->keySize = keySize;
  Add({due, ++callOrder_}, std::move(dc));
}

void DelayedCallScheduler::Add(Key key, std::unique_ptr<DelayedCall> dc) {
  if (runningCalls_) {
    // A map node can only be had by extracting it from a map, hence the queue of one.
    Queue one;
    one.emplace(key, std::move(dc));
    callsAdded_.push_back(one.extract(one.begin()));
  } else {
    calls_.emplace(key, std::move(dc));
  }
}

void DelayedCallScheduler::RunDue(double time) {
  runningCalls_ = true;
  const double now = time + kEpsilon;
  while (!calls_.empty() && calls_.begin()->first.first <= now) {
    auto node = calls_.extract(calls_.begin());
    DelayedCall* dc = node.mapped().get();
    if (!dc->owner.Get()) continue;  // dropped with its component
    runningCall_ = dc;
    runningCallDropped_ = false;
    dc->call();
    runningCall_ = nullptr;
    if (dc->every > 0.0 && !runningCallDropped_ && dc->owner.Get()) {
      // At most once per frame: a rate shorter than the frame runs once a frame, not in bursts.
      node.key() = Key{node.key().first + dc->every, ++callOrder_};
      callsAdded_.push_back(std::move(node));
    }
  }
  runningCalls_ = false;
  for (auto& node : callsAdded_) calls_.insert(std::move(node));
  callsAdded_.clear();
}

bool DelayedCallScheduler::Has(const Component* c, const void* key, size_t keySize) const {
  // The running call has been extracted, so neither container shows it. One that does not repeat
  // no longer counts as scheduled.
  if (runningCall_ && runningCall_->every > 0.0 && !runningCallDropped_ &&
      SameCall(runningCall_->owner, runningCall_->key, runningCall_->keySize, c, key, keySize))
    return true;
  for (auto& [k, dc] : calls_)
    if (SameCall(dc->owner, dc->key, dc->keySize, c, key, keySize)) return true;
  for (auto& node : callsAdded_) {
    const DelayedCall& dc = *node.mapped();
    if (SameCall(dc.owner, dc.key, dc.keySize, c, key, keySize)) return true;
  }
  return false;
}

void DelayedCallScheduler::Drop(const Component* c, const void* key, size_t keySize) {
  // RunDue still holds the running call's node, so it is only flagged here and then not queued
  // again.
  if (runningCall_ && SameCall(runningCall_->owner, runningCall_->key, runningCall_->keySize, c, key, keySize))
    runningCallDropped_ = true;
  std::erase_if(calls_, [&](const auto& e) { return SameCall(e.second->owner, e.second->key, e.second->keySize, c, key, keySize); });
  std::erase_if(callsAdded_, [&](const Queue::node_type& n) {
    return SameCall(n.mapped()->owner, n.mapped()->key, n.mapped()->keySize, c, key, keySize);
  });
}

void DelayedCallScheduler::DropDead() {
  std::erase_if(calls_, [](const auto& e) { return !e.second->owner.Get(); });
}

}  // namespace botyard

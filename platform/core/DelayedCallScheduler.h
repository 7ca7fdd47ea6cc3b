#pragma once
// Keeps the delayed and repeating calls (Component::Invoke, InvokeRepeating) and runs those that are due, by
// due time, then by scheduling order. A call belongs to its component: it runs whether or not the component
// is enabled and is dropped when it is destroyed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace botyard {

class Component;

class DelayedCallScheduler {
 public:
  // `key` names the call (the member function's bytes): what IsInvoking and CancelInvoke look for.
  void Schedule(Component* owner, const void* key, size_t keySize, std::function<void()> call, double due,
                double every);
  bool Has(const Component* owner, const void* key, size_t keySize) const;
  void Drop(const Component* owner, const void* key, size_t keySize);
  // Phase 6: the calls due by `time`. A repeating one comes again at most once per pass.
  void RunDue(double time);
  // Forgets the calls of destroyed components.
  void DropDead();

 private:
  struct DelayedCall {
    Ref<Component> owner;
    std::function<void()> call;
    double every;  // > 0 repeats
    std::array<char, 24> key;
    size_t keySize;
  };
  using Key = std::pair<double, uint64_t>;  // due time, scheduling order
  void Add(Key key, std::unique_ptr<DelayedCall> call);

  using Queue = std::map<Key, std::unique_ptr<DelayedCall>>;
  Queue calls_;
  // Calls scheduled while the delayed calls run wait here, so that they run on a later pass. Held as the
  // queue's own nodes: a repeating call goes back in its node, so a steady frame allocates nothing.
  std::vector<Queue::node_type> callsAdded_;
  bool runningCalls_ = false;
  DelayedCall* runningCall_ = nullptr;
  bool runningCallDropped_ = false;
  uint64_t callOrder_ = 0;
};

}  // namespace botyard

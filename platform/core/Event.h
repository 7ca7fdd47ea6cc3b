#pragma once
// Class-wide events. Subscribe returns a move-only Subscription that unsubscribes when reset or destroyed.
// Raise calls the handlers in subscription order; handlers may (un)subscribe during a raise: a handler removed
// during a raise is not called afterwards, one added during a raise is first called by the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace botyard {

class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::move(o.cancel_);
      o.cancel_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (cancel_) {
      auto c = std::move(cancel_);
      cancel_ = nullptr;
      c();
    }
  }
  bool Active() const { return bool(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Handler h) {
    uint64_t id = ++state_->nextId;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(h))});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) s->Remove(id);
    });
  }

  void Raise(Args... args) {
    // Snapshot so that (un)subscription during the raise is safe.
    auto snapshot = state_->handlers;
    for (auto& entry : snapshot) {
      if (!state_->Contains(entry.id)) continue;
      (*entry.handler)(args...);
    }
  }

  size_t Count() const { return state_->handlers.size(); }

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<Handler> handler;
  };
  struct State {
    std::vector<Entry> handlers;
    uint64_t nextId = 0;
    bool Contains(uint64_t id) const {
      for (auto& e : handlers)
        if (e.id == id) return true;
      return false;
    }
    void Remove(uint64_t id) {
      for (size_t i = 0; i < handlers.size(); ++i)
        if (handlers[i].id == id) {
          handlers.erase(handlers.begin() + long(i));
          return;
        }
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace botyard

#pragma once
// Timed routines on C++20 coroutines. A Routine does nothing until it is started with
// Component::StartRoutine, which runs its body at once up to its first `co_await`.
//   co_await Wait(seconds);   // game time (scaled); Wait(0) resumes on the next frame
//   co_await NextFrame();
#include <exception>
#if __has_include(<coroutine>)
#include <coroutine>
#else
// A standard library older than C++20's <coroutine> (the browser build's) has the same types under
// std::experimental, where the compiler then looks for them.
#include <experimental/coroutine>
#endif

namespace botyard {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

struct WaitAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) { return {seconds}; }
inline WaitAwaiter NextFrame() { return {0.0}; }

}  // namespace botyard

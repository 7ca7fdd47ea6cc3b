/*
 * Runs coroutines for their owning components. Start takes over the frame and runs it to its first
 * wait, where the awaiter calls Suspend to queue it; ResumeDue later runs the queued ones that are
 * due. all_ owns the states while waiting_ only points into it, and each owner's routines_ counts
 * its unfinished routines.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace botyard {

void Routine::promise_type::unhandled_exception() {
  // Rethrown only to learn its type. Nothing escapes, so the coroutine goes on to its final
  // suspend and Run cleans up as after a normal end.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
  RoutineState* state = h.promise().state;
  Engine::Get().Routines().Suspend(state, seconds);
}

RoutineScheduler::~RoutineScheduler() { CancelAll(); }

void RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  auto state = std::make_unique<RoutineState>();
  state->handle = h;
  state->owner = owner;
  h.promise().state = state.get();
  RoutineState* s = state.get();
  // Stored and counted before the first run, because the body may already cancel its owner's
  // routines and Cancel must find this one.
  all_.push_back(std::move(state));
  ++owner->routines_;
  Run(s);
}

void RoutineScheduler::Suspend(RoutineState* s, double seconds) {
  s->waiting = true;
  s->due = Time::time + std::max(0.0, seconds);
  // Together with the check in ResumeDue, this keeps Wait(0) made in frame 10 from resuming before
  // frame 11.
  s->suspendFrame = Engine::Get().Frame();
  waiting_.push_back(s);
}

void RoutineScheduler::Run(RoutineState* s) {
  s->running = true;
  s->handle.resume();
  s->running = false;
  // Cancelled while it ran (it deactivated its own object): Cancel already settled the count, and the owner
  // may be gone by now, so it is not touched here.
  if (s->handle.done() || s->cancelled) {
    if (!s->finished) {
      s->finished = true;
      --s->owner->routines_;
    }
    // The final suspend keeps a completed frame alive, so it has to be destroyed by hand.
    s->handle.destroy();
    s->handle = nullptr;
  }
}

void RoutineScheduler::ResumeDue(double time, uint64_t frame) {
  // Sorted out before anything runs, since a resumed routine may suspend again and append to
  // waiting_.
  std::vector<RoutineState*> ready;
  std::vector<RoutineState*> rest;
  for (RoutineState* s : waiting_) {
    if (s->finished) continue;
    // The small tolerance ends a wait whose due time is missed only by rounding.
    if (s->suspendFrame < frame && s->due <= time + 1e-9) ready.push_back(s);
    else rest.push_back(s);
  }
  waiting_ = std::move(rest);
  for (RoutineState* s : ready) {
    // A routine resumed earlier in this loop may have cancelled this one, whose handle is then
    // already null.
    if (s->finished || s->cancelled) continue;
    s->waiting = false;
    Run(s);
  }
  Sweep();
}

void RoutineScheduler::Cancel(Component* owner) {
  if (!owner || owner->routines_ == 0) return;
  for (auto& s : all_) {
    if (s->owner != owner || s->finished) continue;
    s->cancelled = true;
    s->finished = true;
    --owner->routines_;
    // A running frame cannot be destroyed under itself: Run destroys it when it next suspends or returns.
    if (!s->running && s->handle) {
      s->handle.destroy();
      s->handle = nullptr;
    }
  }
}

void RoutineScheduler::CancelAll() {
  for (auto& s : all_) {
    if (!s->finished) --s->owner->routines_;
    s->finished = true;
    s->cancelled = true;
    if (s->handle && !s->running) {
      s->handle.destroy();
      s->handle = nullptr;
    }
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  // Pointers go before the states they point to, or waiting_ would be left dangling. A running
  // state stays, because Run still uses it after resume returns.
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](RoutineState* s) { return s->finished; }),
                 waiting_.end());
  all_.erase(std::remove_if(all_.begin(), all_.end(),
                            [](const std::unique_ptr<RoutineState>& s) { return s->finished && !s->running && !s->handle; }),
             all_.end());
}

}  // namespace botyard

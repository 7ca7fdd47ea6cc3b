#pragma once
// Keeps the suspended routines and resumes those whose wait is over, in the order they were suspended.
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace botyard {

class Component;

struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  double due = 0.0;
  uint64_t suspendFrame = 0;
  bool waiting = false;
  bool running = false;
  bool cancelled = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  void Start(Component* owner, Routine routine);
  void Suspend(RoutineState* state, double seconds);
  // Phase 7: a routine that suspends again during this phase resumes on a later frame.
  void ResumeDue(double time, uint64_t frame);
  // Ends every routine of `owner` (deactivation or destroy). Safe while one of them is running.
  void Cancel(Component* owner);
  void CancelAll();
  size_t Count() const { return all_.size(); }

 private:
  void Run(RoutineState* s);
  void Sweep();

  std::vector<std::unique_ptr<RoutineState>> all_;
  std::vector<RoutineState*> waiting_;
};

}  // namespace botyard

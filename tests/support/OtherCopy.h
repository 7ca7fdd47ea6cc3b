#pragma once
// Another copy of the game on the same data folder, as a forked child: it runs `hold` (which takes what that
// copy holds: the folder's lock, its settings), says it is ready, and waits until it is killed (by Kill, the
// destructor, or the test process ending). The child never returns into the test.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace botyard::test {

class OtherCopy {
 public:
  explicit OtherCopy(const std::function<void()>& hold) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(0);
      ::close(ready[0]);
      hold();
      const char yes = 'y';
      if (::write(ready[1], &yes, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char got = 0;
    ready_ = pid_ > 0 && ::read(ready[0], &got, 1) == 1;
    ::close(ready[0]);
  }
  ~OtherCopy() { Kill(); }
  OtherCopy(const OtherCopy&) = delete;
  OtherCopy& operator=(const OtherCopy&) = delete;

  bool Ready() const { return ready_; }
  pid_t Pid() const { return pid_; }
  // SIGKILL, as a crash or the system would end it: nothing of the child runs after it. Returns once it is gone.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace botyard::test

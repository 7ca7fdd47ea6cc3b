#pragma once
// One writer of a data folder. Two copies of the game on one folder (a second window, a second tab) would each
// store their own progress over the other's, the last writer winning; so only the copy that holds the folder's
// lock stores progress, and another plays nothing over it until it takes the lock over.
//
// On the desktop the lock is an advisory lock (flock) on <folder>/botyard.lock, held through an open file that
// no child program inherits: the system lets go of it with the process however that ends (a crash, SIGKILL),
// so a lock is never left stale. In the browser it is the page's Web Lock (pre.js), which another tab may ask
// for at any moment; a folder the page does not store (a throwaway one in memory) is always held.
#include <string>

namespace botyard {

class DataLock {
 public:
  static constexpr const char* kFileName = "botyard.lock";

  DataLock() = default;
  ~DataLock() { Release(); }
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  // Takes the lock of `folder` unless another copy of the game holds it; true when this copy holds it (also
  // when it already did). False otherwise, with `why` saying who has it.
  // A folder where no lock can be kept (a lock file that cannot be made: a read-only folder, a link in its
  // place) is treated as held, as before there was a lock, and `why` says so: this copy's writes there fail or
  // succeed on their own.
  bool TryHold(const std::string& folder, std::string* why = nullptr);
  // Takes the lock of the folder last tried from the copy that has it. On the desktop that is trying again (it
  // comes once the other copy has ended). In the browser this asks the tab that has it to hand it over, which
  // it does between frames, and is true once it has come and the stored folder has been read in again: asked
  // again each frame until then.
  bool TakeOver(std::string* why = nullptr);
  // Whether this copy may write into the folder now: in the browser the page may have handed the lock on.
  bool Held() const;
  void Release();

 private:
  std::string folder_;
  int fd_ = -1;        // the open lock file (desktop)
  bool held_ = false;  // held, or no lock could be kept
};

}  // namespace botyard

#pragma once
// The persistent data folder (no trailing separator) and a throwaway one for runs that must not keep anything.
// The engine does not choose the player's folder: the front end finds it (SDL_GetPrefPath on the desktop) and
// the app sets it here.
#include <functional>
#include <string>

namespace botyard {

class DataFolder {
 public:
  // The folder in use: --data-dir, the player's own folder, or a scratch folder; empty for none.
  static const std::string& Path() { return path_; }
  // Creates the folder when missing. Returns false (with a message) when it cannot be made.
  static bool Set(const std::string& path, std::string* error);
  // No data folder: nothing that needs one writes anything.
  static void Clear() { path_.clear(); }

  // A won level has been stored: from now on the folder holds progress worth keeping. The front end may pass
  // that on (the browser's page then asks for persistent storage, which the browser does not clear when it
  // runs short of space); nobody listens by default. An empty listener stops listening.
  static void SetProgressListener(std::function<void()> listener) { progressListener_ = std::move(listener); }
  static void ProgressStored() {
    if (progressListener_) progressListener_();
  }

 private:
  static inline std::string path_;
  static inline std::function<void()> progressListener_;
};

// A new, empty folder under the system's temporary folder, named after the process, removed with everything in
// it when this goes. A headless run without --data-dir keeps its settings and save file here, so a test or a
// trace never reads or changes the player's progress, and every such run starts as a first run.
class ScratchFolder {
 public:
  // Path() is empty, with `error` set, when no folder can be made.
  explicit ScratchFolder(std::string* error);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace botyard

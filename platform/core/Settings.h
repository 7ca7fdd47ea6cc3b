#pragma once
// The persistent key/value settings store: 32-bit integers by key. Every change is written atomically
// (WriteFileAtomically) to <data folder>/settings.json, one JSON object of key → integer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/DataLock.h"

namespace botyard {

// The store's state in the running engine (RunState): a new Engine opens its own.
struct SettingsState {
  std::map<std::string, int32_t> values;
  std::string path;
  bool keepFile = false;  // the file could not be read: leave it as it is
  int batchDepth = 0;
  bool savePending = false;  // changed inside a batch, written when it ends
  DataLock lock;
  std::unique_ptr<std::map<std::string, int32_t>> scratch;  // the values before the scratch

  static SettingsState& Current();
};

class Settings {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);

  // Changes that belong together (coins paid and what they bought) are stored as one: while a Batch lives,
  // changes stay in memory, and the outermost Batch writes the file once, whole, when it ends. A kill
  // before then leaves the file as it was before the batch began.
  class Batch {
   public:
    Batch() { ++S().batchDepth; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // Reads <folder>/settings.json, after removing the temporaries that killed runs left beside it. A file that is not a JSON object of integers is reported as an error,
  // moved aside to settings.json.bad (or .bad-N) and replaced by defaults. One that is not a regular file,
  // is larger than 1 MiB or cannot be opened or read is reported and left as it is: this run uses the
  // defaults and writes nothing over it.
  // Only the copy of the game that holds the folder's lock (DataLock) writes: another one on the same folder
  // (a second window, a second tab) reads the file, plays on the values in memory and stores nothing, so it
  // never puts older progress back over what the first has won.
  static void Open(const std::string& dataFolder);
  // Whether another copy of the game keeps this folder's progress, so that this one stores nothing.
  static bool KeptElsewhere() { return !S().path.empty() && !S().lock.Held(); }
  // Takes the folder over from the copy that keeps it: true once this one holds its lock, with the values
  // read again from the file (the caller starts over from them: a scene reload). In the browser the other tab
  // hands it over between frames: asked again each frame until it is true.
  static bool TakeOver();
  static void Close();
  static const std::map<std::string, int32_t>& All() { return S().values; }
  // A stretch of play that must leave no trace (a demo, a replay watched): from BeginScratch on, changes
  // are kept in memory only and nothing is written; EndScratch puts back the values as they were. Close
  // ends it too, writing nothing.
  static void BeginScratch();
  static void EndScratch();
  static bool InScratch() { return S().scratch != nullptr; }
  // Inside a scratch: play on from these values instead (an attempt's settings as it began).
  static void Assume(const std::map<std::string, int32_t>& values) {
    if (S().scratch) S().values = values;
  }

 private:
  static void Save();
  static void Read();
  static SettingsState& S() { return SettingsState::Current(); }
};

}  // namespace botyard

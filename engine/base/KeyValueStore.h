#pragma once
// Stored settings: bool and integer keys kept in memory and made durable by flush().
//
// The file is replaced atomically (temporary file, fsync, rename, directory fsync), so a crash
// at any moment leaves either the old or the new contents. A damaged file keeps every complete,
// well-formed entry it holds: a copy of it is kept aside as "<file>.damaged" (or "-2", "-3", …,
// never over an earlier copy), it is reported once in the log, and the file is rewritten with
// what was saved. A file that exists but cannot be read is left as it is: the store then runs
// in memory only, from defaults, and says so once. An empty path means memory only as well.
// Each flushed write is traced on the "store" channel as KEY=VALUE once it reached the disk.

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class KeyValueStore {
 public:
  // `filePath` is the settings file; it is read now if it exists. "" keeps everything in memory.
  explicit KeyValueStore(std::string filePath);

  bool getBool(const std::string& key, bool fallback = false) const;
  int getInteger(const std::string& key, int fallback = 0) const;
  // A key is one word of printable characters; any other key is refused (logged).
  void setBool(const std::string& key, bool value);
  void setInteger(const std::string& key, int value);

  // Makes every write so far durable. Returns false (logged) if the file could not be written;
  // the values stay in memory and the next flush tries again. In memory-only mode it writes
  // nothing and returns false (the reason was logged once, when the store was made).
  bool flush();
  bool isMemoryOnly() const { return memoryOnly_; }

  const std::string& filePath() const { return path_; }

  // Test seam: called after the temporary file is written and before it replaces the real
  // one; returning false simulates the process dying there.
  std::function<bool()> beforeReplace;

 private:
  using Value = std::variant<bool, int>;
  void load();
  void salvage(const std::string& contents);
  void setAside(const char* reason);
  std::string serialise() const;

  std::string path_;
  std::map<std::string, Value> values_;
  std::vector<std::pair<std::string, Value>> pending_;  // writes since the last flush, in order
  bool memoryOnly_ = false;
};

}  // namespace eng

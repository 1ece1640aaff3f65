#pragma once
// Stored settings: bool and integer keys kept in memory and made durable by flush().
//
// The file is replaced atomically (temporary file, fsync, rename), so a crash at any moment
// leaves either the old or the new contents. A file that cannot be read back is moved aside
// to "<file>.damaged", reported once in the log, and the store starts empty. Each flushed
// write is traced on the "store" channel as KEY=VALUE.

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class KeyValueStore {
 public:
  // `filePath` is the settings file; it is read now if it exists.
  explicit KeyValueStore(std::string filePath);

  bool getBool(const std::string& key, bool fallback = false) const;
  int getInteger(const std::string& key, int fallback = 0) const;
  // A key is one word of printable characters; any other key is refused (logged).
  void setBool(const std::string& key, bool value);
  void setInteger(const std::string& key, int value);

  // Makes every write so far durable. Returns false (logged) if the file could not be written;
  // the values stay in memory and the next flush tries again.
  bool flush();

  const std::string& filePath() const { return path_; }

  // Test seam: called after the temporary file is written and before it replaces the real
  // one; returning false simulates the process dying there.
  std::function<bool()> beforeReplace;

 private:
  using Value = std::variant<bool, int>;
  void load();
  void setAside(const char* reason);
  std::string serialise() const;

  std::string path_;
  std::map<std::string, Value> values_;
  std::vector<std::pair<std::string, Value>> pending_;  // writes since the last flush, in order
};

}  // namespace eng

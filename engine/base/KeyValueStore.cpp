#include "engine/base/KeyValueStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/base/Log.h"

namespace eng {
namespace {
constexpr const char* kHeader = "tarnwick-settings 1";

bool parseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// The file holds one "KIND KEY VALUE" per line, so a key must be one word of printable
// characters; anything else would make the whole file unreadable on the next load.
bool acceptableKey(const std::string& key) {
  if (!key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) { return c > ' ' && c != 0x7f; }))
    return true;
  log("STORE: refused key \"%s\" (a key is one word)", key.c_str());
  return false;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) { load(); }

// Format: a header line, then one "b KEY 0|1" or "i KEY N" per key, then "end". The end line
// tells a complete file from a truncated one.
void KeyValueStore::load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet: every key reads unset
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return setAside("unknown header");
  std::map<std::string, Value> read;
  bool ended = false;
  while (std::getline(in, line)) {
    if (line == "end") { ended = true; break; }
    std::istringstream fields(line);
    std::string kind, key, value, extra;
    if (!(fields >> kind >> key >> value) || (fields >> extra)) return setAside("malformed line");
    int n = 0;
    if (!parseInt(value, n)) return setAside("malformed value");
    if (kind == "b" && (n == 0 || n == 1)) read[key] = (n == 1);
    else if (kind == "i") read[key] = n;
    else return setAside("unknown kind");
  }
  if (!ended) return setAside("truncated file");
  values_ = std::move(read);
}

void KeyValueStore::setAside(const char* reason) {
  const std::string aside = path_ + ".damaged";
  if (std::rename(path_.c_str(), aside.c_str()) == 0)
    log("STORE: damaged settings file %s (%s), kept as %s; starting empty", path_.c_str(), reason, aside.c_str());
  else
    log("STORE: damaged settings file %s (%s); starting empty", path_.c_str(), reason);
  values_.clear();
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto b = std::get_if<bool>(&it->second)) return *b;
  return std::get<int>(it->second) != 0;
}

int KeyValueStore::getInteger(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto i = std::get_if<int>(&it->second)) return *i;
  return std::get<bool>(it->second) ? 1 : 0;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
  if (!acceptableKey(key)) return;
  values_[key] = value;
  pending_.emplace_back(key, value);
}

void KeyValueStore::setInteger(const std::string& key, int value) {
  if (!acceptableKey(key)) return;
  values_[key] = value;
  pending_.emplace_back(key, value);
}

std::string KeyValueStore::serialise() const {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values_) {
    if (auto b = std::get_if<bool>(&value)) out += "b " + key + (*b ? " 1\n" : " 0\n");
    else out += "i " + key + " " + std::to_string(std::get<int>(value)) + "\n";
  }
  return out + "end\n";
}

bool KeyValueStore::flush() {
  if (pending_.empty()) return true;
  const std::string tmp = path_ + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log("STORE: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = writeAll(fd, serialise()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    log("STORE: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
    std::remove(tmp.c_str());
    return false;
  }
  if (beforeReplace && !beforeReplace()) return false;
  if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
    log("STORE: cannot replace %s: %s", path_.c_str(), std::strerror(errno));
    std::remove(tmp.c_str());
    return false;
  }
  // Each write is reported with the value it wrote, not the key's latest value.
  for (const auto& [key, v] : pending_) {
    if (auto b = std::get_if<bool>(&v)) trace("store", key + (*b ? "=true" : "=false"));
    else trace("store", key + "=" + std::to_string(std::get<int>(v)));
  }
  pending_.clear();
  return true;
}

}  // namespace eng

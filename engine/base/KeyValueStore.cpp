#include "engine/base/KeyValueStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#include "engine/base/AtomicFile.h"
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

enum class ReadResult { Read, Absent, Unreadable };

ReadResult readWholeFile(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Absent : ReadResult::Unreadable;
  char buffer[4096];
  ReadResult result = ReadResult::Read;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() > (size_t(1) << 20)) {  // a settings file is a few lines
      if (n >= 0) errno = EFBIG;
      result = ReadResult::Unreadable;
      break;
    }
    if (n == 0) break;
    out.append(buffer, size_t(n));
  }
  const int readErrno = errno;
  ::close(fd);
  errno = readErrno;
  return result;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) { load(); }

// Format: a header line, then one "b KEY 0|1" or "i KEY N" per key, then "end". The end line
// tells a complete file from a truncated one.
void KeyValueStore::load() {
  if (path_.empty()) {
    memoryOnly_ = true;
    return;
  }
  removeStaleTemporaries(path_);
  std::string contents;
  switch (readWholeFile(path_, contents)) {
    case ReadResult::Absent: return;  // no file yet: every key reads unset
    case ReadResult::Read: return salvage(contents);
    case ReadResult::Unreadable:
      memoryOnly_ = true;
      log("STORE: cannot read settings file %s: %s; leaving it as it is, settings are kept in memory only",
          path_.c_str(), std::strerror(errno));
      return;
  }
}

// Reads every complete, well-formed line; anything else marks the file damaged. A line counts
// as complete when its line break (or the end line after it) was written: a truncated last
// line may hold a cut-off number.
void KeyValueStore::salvage(const std::string& contents) {
  const char* damage = nullptr;
  bool ended = false;
  size_t start = 0;
  for (int lineNumber = 0; start < contents.size() && !ended; ++lineNumber) {
    const size_t newline = contents.find('\n', start);
    std::string line = contents.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    start = newline == std::string::npos ? contents.size() : newline + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 0) {
      if (line != kHeader) return setAside("unknown header");
      continue;
    }
    if (line == "end") { ended = true; break; }
    if (newline == std::string::npos) { damage = "truncated line"; break; }
    std::istringstream fields(line);
    std::string kind, key, value, extra;
    int n = 0;
    if (!(fields >> kind >> key >> value) || (fields >> extra) || !parseInt(value, n)) damage = "malformed line";
    else if (kind == "b" && (n == 0 || n == 1)) values_[key] = (n == 1);
    else if (kind == "i") values_[key] = n;
    else damage = "malformed line";
  }
  if (contents.empty()) return setAside("empty file");
  if (!damage && !ended) damage = "no end line";
  if (damage) setAside(damage);
}

// Keeps a copy of the damaged file under a name of its own, then replaces the file with what
// was saved from it (or removes it when nothing was). Without a copy the file is not touched.
void KeyValueStore::setAside(const char* reason) {
  std::string error;
  const std::string aside = keepCopyAside(path_, ".damaged", error);
  if (aside.empty()) {
    memoryOnly_ = true;
    log("STORE: damaged settings file %s (%s); %s, so it is left as it is and settings are kept in memory only",
        path_.c_str(), reason, error.c_str());
    return;
  }
  log("STORE: damaged settings file %s (%s), kept as %s; %zu entries saved from it", path_.c_str(), reason,
      aside.c_str(), values_.size());
  if (values_.empty()) ::unlink(path_.c_str());
  else if (!replaceFileAtomically(path_, serialise(), error))
    log("STORE: cannot rewrite %s: %s", path_.c_str(), error.c_str());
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
  if (memoryOnly_) {
    pending_.clear();  // nothing will be written, so nothing is waiting
    return false;
  }
  std::string error;
  if (!replaceFileAtomically(path_, serialise(), error, beforeReplace)) {
    if (!error.empty()) log("STORE: cannot write %s: %s", path_.c_str(), error.c_str());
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

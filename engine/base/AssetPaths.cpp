/*
 * Maps relative asset names to files under one root and reads them. Both resolve() and exists()
 * put a name through isSafeName() before building a path, and readBytes() goes through resolve(),
 * so a refused name is not opened. Two mutable sets let const methods remember failures: one
 * silences repeated log lines, the other answers loaders that ask whether a file failed earlier.
 */
#include "engine/base/AssetPaths.h"

#include <fstream>
#include <sys/stat.h>

#include "engine/base/Log.h"

namespace eng {

AssetPaths::AssetPaths(std::string root) : root_(std::move(root)) {
  // root_ ends in '/' from here on, so names are simply appended. An empty root must become "./",
  // since a bare "/" would mean the top of the file system.
  if (root_.empty()) root_ = ".";
  if (root_.back() != '/') root_ += '/';
}

bool AssetPaths::isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (name.size() > 1 && name[1] == ':') return false;  // a drive letter is absolute too
  // Parts between separators are compared whole: "a..b/c" passes, "a/../b" does not. After the
  // last part start is size() + 1, which ends the loop.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> AssetPaths::resolve(std::string_view name) const {
  if (!isSafeName(name)) {
    reportOnce("ASSET: refused name outside the asset root", name);
    return std::nullopt;
  }
  return root_ + std::string(name);
}

bool AssetPaths::exists(std::string_view name) const {
  if (!isSafeName(name)) return false;
  struct stat st {};
  const std::string path = root_ + std::string(name);
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<uint8_t>> AssetPaths::readBytes(std::string_view name) const {
  const auto path = resolve(name);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  struct stat st {};
  // A stream may open on a directory too, so stat decides whether this is a regular file.
  if (!in || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    reportOnce("ASSET: missing file", name);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(size_t(st.st_size));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));  // a file that shrank meanwhile gives what was there
  return bytes;
}

bool AssetPaths::reportOnce(std::string_view what, std::string_view name) const {
  // The newline keeps the pair apart: "a" with "bc" and "ab" with "c" stay different keys.
  std::string key = std::string(what) + '\n' + std::string(name);
  if (reported_.insert(key).second) {
    log("%.*s: %.*s", static_cast<int>(what.size()), what.data(), static_cast<int>(name.size()),
        name.data());
  }
  return false;
}

void AssetPaths::rememberFailed(std::string_view kind, std::string_view name) const {
  failed_.insert(std::string(kind) + '\n' + std::string(name));
}

bool AssetPaths::failedBefore(std::string_view kind, std::string_view name) const {
  return failed_.count(std::string(kind) + '\n' + std::string(name)) > 0;
}

std::string AssetPaths::siblingName(std::string_view base, std::string_view name) {
  // "fx/fire.plist" with "spark.png" gives "fx/spark.png".
  const size_t slash = base.find_last_of('/');
  if (slash == std::string_view::npos) return std::string(name);
  return std::string(base.substr(0, slash + 1)) + std::string(name);
}

}  // namespace eng

#pragma once
// Assets are found under one root directory. Names are relative, '/'-separated; a name that
// is absolute or climbs out of the root is refused. Missing assets are reported once each.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetPaths {
 public:
  explicit AssetPaths(std::string root = ".");

  const std::string& root() const { return root_; }

  // The full path of `name` under the root, or nothing (logged) if the name is refused.
  // Does not check that the file exists.
  std::optional<std::string> resolve(std::string_view name) const;

  // Whether `name` is acceptable and names an existing regular file (silent).
  bool exists(std::string_view name) const;

  // The file's bytes, or nothing; a refused or missing name is logged once.
  std::optional<std::vector<uint8_t>> readBytes(std::string_view name) const;

  // Logs "what: name" once per (what, name) pair; returns false for convenience.
  bool reportOnce(std::string_view what, std::string_view name) const;

  // Whole-asset loaders (skeletons, atlases, particle files) remember a file that failed,
  // so that it is read and logged once, not on every use. `kind` keeps kinds apart.
  void rememberFailed(std::string_view kind, std::string_view name) const;
  bool failedBefore(std::string_view kind, std::string_view name) const;

  // Joins a directory part of `base` (e.g. a particle file's folder) with `name`, then checks
  // the result as an asset name. Used for files that name other files relative to themselves.
  static std::string siblingName(std::string_view base, std::string_view name);

  // Whether a name stays inside the root: relative, no "..", no empty path.
  static bool isSafeName(std::string_view name);

 private:
  std::string root_;
  mutable std::set<std::string> reported_;
  mutable std::set<std::string, std::less<>> failed_;
};

}  // namespace eng

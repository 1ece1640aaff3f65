/*
 * Picks the user's data directory and creates it with any missing parents. An empty result tells
 * the caller that nothing can be saved.
 */
#include "engine/base/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "engine/base/Log.h"

namespace eng {

std::string defaultDataDirectory() {
  // A variable set to nothing counts as unset; otherwise the path would start at "/".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarnwick/";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tarnwick/";
  return "./tarnwick-data/";
}

std::string prepareDataDirectory(const std::string& path) {
  std::string dir = path.empty() ? std::string("./") : path;
  if (dir.back() != '/') dir += '/';
  // Starting at 1 skips a leading '/', whose prefix would be empty. "a/b/" makes "a", then "a/b".
  for (size_t i = 1; i < dir.size(); ++i) {
    if (dir[i] != '/') continue;
    const std::string part = dir.substr(0, i);
    struct stat st {};
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      log("FILEIO: cannot create data directory %s: %s; nothing is saved this run", part.c_str(),
          std::strerror(errno));
      return {};
    }
    // mkdir also reports EEXIST for an ordinary file, so the kind is checked here.
    if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      log("FILEIO: cannot create data directory %s: %s; nothing is saved this run", part.c_str(),
          "a file of that name is in the way");
      return {};
    }
  }
  return dir;
}

}  // namespace eng

#pragma once
// The writable data directory: saved photos and the settings file live here.

#include <string>

namespace eng {

// $XDG_DATA_HOME/tarnwick/, else $HOME/.local/share/tarnwick/, else ./tarnwick-data/.
std::string defaultDataDirectory();

// Creates `path` and its parents if missing. Returns the path with a trailing separator,
// or an empty string (logged once) if it cannot be created: the run then keeps its settings in
// memory and saves no files, rather than writing them somewhere else.
std::string prepareDataDirectory(const std::string& path);

}  // namespace eng

#pragma once
// Where the game finds its asset pack when --assets is not given: an installed game keeps it
// at PREFIX/share/tarnwick/assets beside PREFIX/bin/tarnwick, found from the binary's own
// location so that the prefix can be anywhere; a game run from the build tree uses the pack
// the build generated.

#include <string>

namespace frontend {

// `executable` is the running binary's path (empty: this process's, read from /proc).
// `buildPack` is the generated pack, used when no installed pack lies beside the binary.
std::string defaultPackDirectory(const std::string& buildPack, std::string executable = {});

}  // namespace frontend

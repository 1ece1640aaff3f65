/*
 * Picks the asset directory by testing for an installed pack relative to the executable, falling
 * back to the build's.
 */
#include "desktop/PackLocation.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace frontend {

std::string defaultPackDirectory(const std::string& buildPack, std::string executable) {
  std::error_code ec;
  if (executable.empty()) executable = fs::read_symlink("/proc/self/exe", ec).string();
  if (!executable.empty()) {
    // Goes up two levels: /opt/g/bin/tarnwick gives /opt/g, then /opt/g/share/tarnwick/assets.
    const fs::path installed = fs::path(executable).parent_path().parent_path() / "share" / "tarnwick" / "assets";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return buildPack;
}

}  // namespace frontend

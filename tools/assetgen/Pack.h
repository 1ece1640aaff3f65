#pragma once
// Writes the whole placeholder pack described by a manifest (see Manifest.h): pictures,
// skeletons with their atlases and pages, particle files, MP3 tones and the font.

#include <string>

namespace assetgen {

// Generates every asset of the manifest at `manifestPath` under `outDir` (created if
// missing; subfolders too). `fontPath` is the TrueType file used for the labels and copied
// as the manifest's font entry. A line that cannot be read, an unknown kind or an asset
// that cannot be written is logged with its manifest line and skipped; the rest is still
// written. Returns the number of such problems: 0 means the pack is complete.
int generatePack(const std::string& manifestPath, const std::string& outDir,
                 const std::string& fontPath);

// Writes the installed game's 256x256 desktop icon, a placeholder picture like the pack's,
// to `path`. Returns false (logged) when it cannot be written.
bool writeIcon(const std::string& path, const std::string& fontPath);

}  // namespace assetgen

#pragma once
// Checks an asset pack against everything the game loads, as the manifest lists it, with the
// engine's own loaders: every file there, every picture, font, sound, skeleton (with the
// animations, slots and attachments the game names) and particle effect loading as the game
// would load it; and, as warnings, pictures far from the placeholder's size, names that differ
// only in case and files the game never loads.

#include <set>
#include <string>

#include "tools/assetgen/Manifest.h"
#include "tools/pack/Findings.h"

namespace eng {
class AssetPaths;
}

namespace pack {

struct PackReport {
  Findings findings;
  int filesChecked = 0;
};

PackReport checkPack(const std::string& dir, const assetgen::Manifest& manifest);

// The parts of the check, one per kind of asset. Each adds its findings; `loaded` collects
// the files the game reads besides the manifest's own (atlas pages, particle textures).
void checkPicture(const eng::AssetPaths& assets, const assetgen::ManifestEntry& entry, Findings& findings);
void checkFont(const eng::AssetPaths& assets, const assetgen::ManifestEntry& entry, Findings& findings);
void checkSound(const eng::AssetPaths& assets, const assetgen::ManifestEntry& entry, Findings& findings);
void checkParticle(const eng::AssetPaths& assets, const assetgen::ManifestEntry& entry, Findings& findings,
                   std::set<std::string>& loaded);
// `json` is the skeleton's .json entry; its atlas and the names the game uses come from the
// manifest.
void checkSkeleton(const eng::AssetPaths& assets, const assetgen::ManifestEntry& json, const assetgen::Manifest& manifest,
                   Findings& findings, std::set<std::string>& loaded);

}  // namespace pack

/*
 * Compares a pack folder with the manifest in both directions. checkPack first walks the manifest:
 * a missing file becomes an error, and one that is there goes through checkEntry to the check for
 * its kind. It then walks the folder and warns of files that are not in `loaded`. The first walk
 * fills that set with the manifest's names and with the textures and atlas pages the checks come
 * upon, so it must be finished before the second starts.
 */
#include "tools/pack/PackCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/base/AssetPaths.h"
#include "engine/formats/ParticleConfig.h"
#include "engine/render/Font.h"
#include "engine/render/Png.h"
#include "tools/pack/LoadLog.h"

namespace fs = std::filesystem;

namespace pack {
namespace {

std::string lower(std::string text) {
  // The unsigned char matters: std::tolower is undefined for a negative char, which a UTF-8 byte
  // can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// A skeleton part entry names something inside a skeleton, not a file; checkSkeleton looks those
// up.
bool namesFile(const assetgen::ManifestEntry& e) { return !assetgen::isSkeletonPartKind(e.kind); }

// Every regular file under `dir` by its '/'-separated name, hidden ones (the build's stamp) left out.
std::vector<std::string> packFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string leaf = it->path().filename().string();
    if (!leaf.empty() && leaf[0] == '.') {
      // Skipping the entry alone would still descend into a hidden folder at the next increment.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir).generic_string());
  }
  // Fixes the order of the warnings, and which of two names that differ only in case comes first
  // in checkPack's map.
  std::sort(out.begin(), out.end());
  return out;
}

// A quarter off, in whole numbers: for an expected 200, a size of 150 passes (50 * 4 = 200) and
// 149 does not (204). An expected size of 0 or less is not compared.
bool farFrom(int size, int expected) { return expected > 0 && std::abs(size - expected) * 4 > expected; }

// A kind without a branch here is only checked for being there. A skeleton is checked from its
// .json entry alone, because checkSkeleton loads the atlas along with it.
void checkEntry(const eng::AssetPaths& assets, const assetgen::ManifestEntry& e, const assetgen::Manifest& manifest,
                Findings& findings, std::set<std::string>& loaded) {
  if (e.kind == "picture") checkPicture(assets, e, findings);
  else if (e.kind == "font") checkFont(assets, e, findings);
  else if (e.kind == "sound" || e.kind == "music") checkSound(assets, e, findings);
  else if (e.kind == "particle") checkParticle(assets, e, findings, loaded);
  else if (e.kind == "skeleton" && fs::path(e.name).extension() == ".json") checkSkeleton(assets, e, manifest, findings, loaded);
}

}  // namespace

void checkPicture(const eng::AssetPaths& assets, const assetgen::ManifestEntry& e, Findings& findings) {
  const auto bytes = assets.readBytes(e.name);
  std::string error;
  const eng::Image image = bytes ? eng::decodePng(*bytes, &error) : eng::Image();
  // Stops here, as an empty image has no size or transparency to report.
  if (image.empty()) return findings.error(e.name, "does not decode as a PNG picture (" + error + ")");
  const bool transparent = std::any_of(image.pixels.begin(), image.pixels.end(), [](eng::Pixel p) { return eng::pixelA(p) < 255; });
  findings.note(e.name, eng::formatString("%dx%d, %s", image.width, image.height, transparent ? "with alpha" : "opaque"));
  if (farFrom(image.width, e.width) || farFrom(image.height, e.height))
    findings.warning(e.name, eng::formatString("is %dx%d, the placeholder %dx%d: more than 25 %% off on a side, and hit "
                                               "areas and layout follow the picture's size",
                                               image.width, image.height, e.width, e.height));
}

void checkFont(const eng::AssetPaths& assets, const assetgen::ManifestEntry& e, Findings& findings) {
  // Not const, so that the buffer can be moved into fromBytes.
  auto bytes = assets.readBytes(e.name);
  std::string error;
  if (!bytes || !eng::Font::fromBytes(std::move(*bytes), &error))
    findings.error(e.name, "does not load as a TrueType font (" + error + ")");
}

void checkParticle(const eng::AssetPaths& assets, const assetgen::ManifestEntry& e, Findings& findings,
                   std::set<std::string>& loaded) {
  // Must be in place before the load, since it only collects lines logged during its lifetime.
  LoadLog log;
  // Paths of its own, so that a texture shared by several effects is reported with each.
  const eng::AssetPaths own(assets.root());
  const auto config = eng::ParticleConfig::load(own, e.name);
  if (config->empty()) return findings.error(e.name, "does not load as a particle effect (" + log.summary("no reason given") + ")");
  // Recorded before the texture is examined, so that a texture file that does not decode is not
  // reported as never loaded too.
  if (!config->textureFileName.empty()) loaded.insert(eng::AssetPaths::siblingName(e.name, config->textureFileName));
  if (config->texture->empty())
    findings.error(e.name, "its texture does not resolve, neither embedded nor by name (" + log.summary("no texture") + ")");
}

PackReport checkPack(const std::string& dir, const assetgen::Manifest& manifest) {
  PackReport report;
  const eng::AssetPaths assets(dir);
  const std::vector<std::string> files = packFiles(dir);
  std::map<std::string, std::string> byLowerName;
  // emplace keeps the first of several names that differ only in case; with A.png and a.png in the
  // pack, a hint names A.png.
  for (const std::string& f : files) byLowerName.emplace(lower(f), f);

  std::set<std::string> loaded;
  for (const assetgen::ManifestEntry& e : manifest.entries) {
    if (!namesFile(e)) continue;
    // Entered even when the file is missing, so that a file with the same name in another case
    // gets the case warning in the last loop.
    loaded.insert(e.name);
    // Counts the manifest's files, missing ones included, not the files in the folder.
    ++report.filesChecked;
    if (assets.exists(e.name)) {
      checkEntry(assets, e, manifest, report.findings, loaded);
      continue;
    }
    const auto similar = byLowerName.find(lower(e.name));
    if (similar != byLowerName.end())
      report.findings.error(e.name, "missing; the pack has " + similar->second +
                                        ", which differs only in case (names are case-sensitive)");
    else
      report.findings.error(e.name, "missing from the pack (the game loads it)");
  }

  std::set<std::string> loadedLower;
  for (const std::string& name : loaded) loadedLower.insert(lower(name));
  for (const std::string& f : files) {
    if (loaded.count(f)) continue;
    // With Home.png in the manifest and home.png in the pack, the first loop reports an error for
    // Home.png and this line a warning for home.png.
    if (loadedLower.count(lower(f))) report.findings.warning(f, "differs only in case from a name the game loads");
    else report.findings.warning(f, "the game never loads this file");
  }
  return report;
}

}  // namespace pack

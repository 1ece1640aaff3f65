// The skeleton part of the pack check: the JSON and its atlas load with every page picture,
// and hold each animation, slot and attachment the manifest says the game uses.

#include <filesystem>

#include "engine/base/AssetPaths.h"
#include "engine/formats/SkeletonData.h"
#include "engine/formats/TextureAtlas.h"
#include "tools/pack/LoadLog.h"
#include "tools/pack/PackCheck.h"

namespace pack {
namespace {

// The problem with one name the game uses, or "" when the skeleton has it.
std::string partProblem(const eng::SkeletonData& data, const std::string& kind, const assetgen::SkeletonPart& part) {
  if (kind == "animation")
    return data.findAnimation(part.name) ? "" : "has no animation '" + part.name + "', which the game plays";
  const int slot = data.findSlot(part.slot);
  if (slot < 0) return "has no slot '" + part.slot + "', which the game sets";
  if (kind == "slot") return "";
  const eng::SlotData& s = data.slots[size_t(slot)];
  const int attachment = s.findAttachment(part.name);
  if (attachment < 0) return "slot '" + part.slot + "' has no attachment '" + part.name + "' in the default skin";
  const eng::AttachmentData& a = s.attachments[size_t(attachment)];
  if (a.region && a.atlasRegion < 0) return "attachment '" + part.name + "' has no region '" + a.path + "' in the atlas";
  return "";
}

// Loads the atlas with its pages; false when it is unusable.
bool checkAtlas(const eng::AssetPaths& assets, const std::string& atlasName, Findings& findings,
                std::set<std::string>& loaded) {
  LoadLog log;
  const auto atlas = eng::TextureAtlas::load(assets, atlasName);
  if (atlas->empty()) {
    findings.error(atlasName, "does not load as a texture atlas (" + log.summary("no regions") + ")");
    return false;
  }
  bool ok = true;
  for (const eng::AtlasPage& page : atlas->pages()) {
    const std::string pageName = eng::AssetPaths::siblingName(atlasName, page.name);
    loaded.insert(pageName);
    if (page.texture->image().empty()) {
      findings.error(atlasName, "its page picture " + pageName + " is missing or does not decode (" +
                                    log.summary("no reason given") + ")");
      ok = false;
    }
  }
  return ok;
}

}  // namespace

void checkSkeleton(const eng::AssetPaths& assets, const assetgen::ManifestEntry& json, const assetgen::Manifest& manifest,
                   Findings& findings, std::set<std::string>& loaded) {
  const std::string atlasName = std::filesystem::path(json.name).replace_extension(".atlas").generic_string();
  if (!assets.exists(atlasName)) return;  // reported as missing with the atlas's own line
  if (!checkAtlas(assets, atlasName, findings, loaded)) return;

  LoadLog log;
  const auto data = eng::SkeletonData::load(assets, json.name, atlasName);
  if (data->empty())
    return findings.error(json.name, "does not load as a skeleton (" + log.summary("no bones") + ")");
  for (const assetgen::ManifestEntry& e : manifest.entries) {
    assetgen::SkeletonPart part;
    if (!assetgen::isSkeletonPartKind(e.kind) || !assetgen::parseSkeletonPart(e, &part) || part.skeleton != json.name) continue;
    if (const std::string problem = partProblem(*data, e.kind, part); !problem.empty()) findings.error(json.name, problem);
  }
}

}  // namespace pack

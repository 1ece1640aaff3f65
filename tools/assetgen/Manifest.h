#pragma once
// The placeholder manifest: a tab-separated table with the header
// "kind name width height notes", one asset per line. Sizes are pixels (0 where the kind
// has none).

#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct ManifestEntry {
  int line = 0;  // 1-based line number in the manifest file
  std::string kind;
  std::string name;
  int width = 0;
  int height = 0;
  std::string notes;
};

struct Manifest {
  std::vector<ManifestEntry> entries;
  // One message per line that could not be read, each naming its line number.
  std::vector<std::string> errors;
};

// Reads the manifest text. Blank lines are skipped; the header line is recognised by its
// first field "kind". A line with the wrong number of fields, a bad size or an unsafe name
// (absolute or climbing out with "..") is reported and left out.
Manifest parseManifest(std::string_view text);

// Whether `name` may be written under the pack directory.
bool isSafeAssetName(std::string_view name);

// A name inside a skeleton the game uses: kinds "animation" (SKELETON:ANIMATION), "slot"
// (SKELETON:SLOT) and "attachment" (SKELETON:SLOT:ATTACHMENT, in the default skin), where
// SKELETON is the manifest's .json name. These lines name no file of their own.
struct SkeletonPart {
  std::string skeleton;
  std::string slot;        // slot and attachment kinds
  std::string name;        // the animation or the attachment; the slot for the slot kind
};
bool isSkeletonPartKind(std::string_view kind);
// False when the name lacks its parts (an attachment needs all three).
bool parseSkeletonPart(const ManifestEntry& entry, SkeletonPart* out);

}  // namespace assetgen

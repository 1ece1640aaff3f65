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

}  // namespace assetgen

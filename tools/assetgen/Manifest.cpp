/*
 * Turns manifest text into entries plus error messages, and splits skeleton part names into their
 * pieces. parseManifest takes one line at a time through its checks; the first that fails records
 * a message and drops the line, and reading goes on with the next. Kinds are only checked for
 * being non-empty here, so unknown ones reach the caller. parseSkeletonPart works on a finished
 * entry, since its meaning depends on the kind.
 */
#include "tools/assetgen/Manifest.h"

#include <charconv>

#include "engine/base/Log.h"

namespace assetgen {
namespace {

// Empty fields are kept, so a line ending in a tab still has its empty notes field. The views
// point into the caller's text and must not outlive it.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool parseSize(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Checking that parsing reached the end rejects "12px"; an empty field fails in from_chars
  // itself.
  return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= 16384;
}

}  // namespace

bool isSafeAssetName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != name.npos)
    return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == name.npos ? slash : slash - start);
    // Whole parts are compared, so "a/../b" and "a//b" are refused but "a..b" passes.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == name.npos) return true;
    start = slash + 1;
  }
}

bool isSkeletonPartKind(std::string_view kind) {
  return kind == "animation" || kind == "slot" || kind == "attachment";
}

bool parseSkeletonPart(const ManifestEntry& entry, SkeletonPart* out) {
  // Only the first colon ends the skeleton name, so an animation or slot name may hold further
  // colons. For an attachment, "hero.json:arm:hand" gives hero.json, arm and hand.
  const size_t first = entry.name.find(':');
  if (first == std::string::npos || first == 0 || first + 1 >= entry.name.size()) return false;
  out->skeleton = entry.name.substr(0, first);
  const std::string rest = entry.name.substr(first + 1);
  if (entry.kind == "animation") {
    out->slot.clear();
    out->name = rest;
    return true;
  }
  if (entry.kind == "slot") {
    out->slot = out->name = rest;
    return true;
  }
  const size_t second = rest.find(':');
  // The skeleton field is already set when this fails, so callers must ignore out on false.
  if (entry.kind != "attachment" || second == std::string::npos || second == 0 || second + 1 >= rest.size()) return false;
  out->slot = rest.substr(0, second);
  out->name = rest.substr(second + 1);
  return true;
}

Manifest parseManifest(std::string_view text) {
  Manifest manifest;
  int lineNo = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The line number was raised above, so messages stay right after blank lines. A line of
    // nothing but tabs is skipped here, not reported for its empty kind.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

    const auto fail = [&](const std::string& why) {
      manifest.errors.push_back(eng::formatString("manifest line %d: %s", lineNo, why.c_str()));
    };
    const std::vector<std::string_view> f = splitTabs(line);
    if (f.size() != 5) {
      fail(eng::formatString("expected 5 tab-separated fields (kind, name, width, height, notes), "
                             "found %zu", f.size()));
      continue;
    }
    if (f[0] == "kind") continue;  // the header
    ManifestEntry e;
    e.line = lineNo;
    e.kind = std::string(f[0]);
    e.name = std::string(f[1]);
    e.notes = std::string(f[4]);
    if (e.kind.empty()) {
      fail("empty kind");
      continue;
    }
    if (!isSafeAssetName(e.name)) {
      fail("unusable asset name \"" + e.name + "\" (empty, absolute or leaving the pack)");
      continue;
    }
    if (!parseSize(f[2], e.width) || !parseSize(f[3], e.height)) {
      fail("width and height must be whole numbers from 0 to 16384, found \"" +
           std::string(f[2]) + "\" and \"" + std::string(f[3]) + "\"");
      continue;
    }
    manifest.entries.push_back(std::move(e));
  }
  return manifest;
}

}  // namespace assetgen

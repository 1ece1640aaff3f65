/*
 * Builds a placeholder asset pack: reads the manifest, writes the files its entries ask for and
 * returns the number of problems logged. generatePack loads the label font once, then hands each
 * entry to PackWriter::write, which picks a method by kind; that method makes the bytes and passes
 * them to save. A bad entry is logged and counted without stopping the run. The writer carries
 * state between entries: rigs by stem, textures already written and a running sound index, so the
 * order of manifest lines matters. writeIcon stands apart and needs no manifest.
 */
#include "tools/assetgen/Pack.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Png.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Particles.h"
#include "tools/assetgen/SkeletonRig.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/SkeletonAtlas.h"
#include "tools/assetgen/SkeletonJson.h"
#include "tools/assetgen/Sounds.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// Nothing is returned when the file can't be opened, while an empty file gives an empty string;
// copyFont has to test for both.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <typename Bytes>
bool writeFile(const fs::path& path, const Bytes& data, std::string* error) {
  std::error_code ec;
  // The error code is not looked at because a missing folder makes the open below fail, and that
  // is what gets reported.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  if (!out) *error = "cannot write " + path.string();
  return bool(out);
}

// Whether the rig holds the animation, slot or attachment a manifest line names.
bool rigHas(const Rig& rig, const std::string& kind, const SkeletonPart& part) {
  if (kind == "animation") {
    for (const Animation& a : rig.animations)
      if (a.name == part.name) return true;
    return false;
  }
  // An attachment counts only inside the slot the line names; the same name under another slot is
  // no match.
  for (const Slot& s : rig.slots) {
    if (s.name != part.slot) continue;
    if (kind == "slot") return true;
    for (const Attachment& a : s.attachments)
      if (a.name == part.name) return true;
  }
  return false;
}

std::string extensionOf(const std::string& name) { return fs::path(name).extension().string(); }
std::string stemOf(const std::string& name) { return fs::path(name).stem().string(); }

// One run of the generator: the output folder, the label font and the running counts.
class PackWriter {
 public:
  PackWriter(fs::path outDir, std::shared_ptr<eng::Font> font) : out_(std::move(outDir)), font_(std::move(font)) {}

  int problems() const { return problems_; }
  void problem(const ManifestEntry& e, const std::string& why) {
    eng::log("assetgen: manifest line %d (%s): %s", e.line, e.name.c_str(), why.c_str());
    ++problems_;
  }

  void write(const ManifestEntry& e, const std::string& fontPath) {
    if (e.kind == "picture") return picture(e);
    if (e.kind == "skeleton") return skeleton(e);
    if (e.kind == "particle") return particle(e);
    if (e.kind == "sound" || e.kind == "music") return sound(e);
    if (e.kind == "font") return copyFont(e, fontPath);
    // These lines write no file; they only check that a rig holds the named part.
    if (isSkeletonPartKind(e.kind)) return checkPart(e);
    problem(e, "unknown kind \"" + e.kind + "\" (expected picture, skeleton, particle, sound, music or font)");
  }

 private:
  template <typename Bytes>
  void save(const ManifestEntry& e, const std::string& name, const Bytes& data) {
    std::string error;
    if (!writeFile(out_ / name, data, &error)) problem(e, error);
  }
  void savePng(const ManifestEntry& e, const std::string& name, const eng::Image& image) {
    const std::vector<uint8_t> png = eng::encodePng(image);
    if (png.empty()) return problem(e, "could not encode " + name + " as PNG");
    save(e, name, png);
  }

  void picture(const ManifestEntry& e) {
    // The parser accepts 0 as a size because other kinds have none, so pictures must be checked
    // here.
    if (e.width <= 0 || e.height <= 0) return problem(e, "a picture needs a width and a height above 0");
    savePng(e, e.name, paintPicture(e.name, e.width, e.height, font_.get()));
  }

  void skeleton(const ManifestEntry& e) {
    const std::string ext = extensionOf(e.name);
    if (ext != ".json" && ext != ".atlas") return problem(e, "a skeleton file ends in .json or .atlas");
    const std::string stem = stemOf(e.name);
    // The .json and .atlas lines of one skeleton share a rig through its stem, so both files
    // describe the same figure and an unknown stem is reported once. The folder is not part of the
    // key: "a/hero.json" and "b/hero.atlas" use the same rig.
    auto it = rigs_.find(stem);
    if (it == rigs_.end()) {
      bool known = false;
      it = rigs_.emplace(stem, rigFor(stem, &known)).first;
      if (!known) problem(e, "no rig is defined for \"" + stem + "\"; a plain figure was written instead");
    }
    const Rig& rig = it->second;
    if (ext == ".json") return save(e, e.name, skeletonJson(rig));
    const Atlas atlas = buildAtlas(rig, font_.get());
    save(e, e.name, atlas.text);
    // One .atlas line writes two files: the text and its page picture, placed in the same folder.
    savePng(e, (fs::path(e.name).parent_path() / atlas.pageName).generic_string(), atlas.page);
  }

  void particle(const ManifestEntry& e) {
    bool known = false;
    save(e, e.name, particlePlist(e.name, &known));
    // The fallback effect is saved all the same, but still counts as a problem.
    if (!known) problem(e, "no effect is defined for this name; a generic burst was written instead");
    // The texture is named relative to the plist, so it goes into each plist's folder.
    const std::string texture = (fs::path(e.name).parent_path() / kParticleTextureFile).generic_string();
    // insert reports true only for a path not seen before, so two plists in one folder lead to a
    // single write of the texture.
    if (textures_.insert(texture).second) savePng(e, texture, particleDot(32));
  }

  void sound(const ManifestEntry& e) {
    ToneLength length;
    if (!toneLengthFromNote(e.notes, &length))
      problem(e, "the note gives no \"Length about N s\"; 0.5 s was used");
    std::string error;
    const std::vector<uint8_t> mp3 =
        e.kind == "music" ? encodeMp3(synthMusic(length.seconds), 32, &error)
                          : encodeMp3(synthTone(length.seconds, tonePitch(soundIndex_++)), 32, &error);
    if (mp3.empty()) return problem(e, error);
    save(e, e.name, mp3);
  }

  // The rigs are written to hold what the game names; a name they lack is reported here, at
  // generation, rather than when a level plays.
  void checkPart(const ManifestEntry& e) {
    SkeletonPart part;
    if (!parseSkeletonPart(e, &part)) return problem(e, "expected SKELETON.json:NAME (an attachment: SKELETON.json:SLOT:NAME)");
    bool known = false;
    // Asks rigFor directly and leaves rigs_ alone, so part lines may come before or after their
    // skeleton's line and don't use up its one report of an unknown rig.
    const Rig rig = rigFor(stemOf(part.skeleton), &known);
    if (!known) return problem(e, "no rig is defined for \"" + part.skeleton + "\"");
    if (!rigHas(rig, e.kind, part)) problem(e, "the rig of " + part.skeleton + " has no " + e.kind + " \"" + part.name + "\"");
  }

  void copyFont(const ManifestEntry& e, const std::string& fontPath) {
    const std::optional<std::string> bytes = readFile(fontPath);
    // The manifest gives only the target name; the bytes come from the font path of the run, so an
    // empty or unreadable file there fails the entry.
    if (!bytes || bytes->empty()) return problem(e, "cannot read the font file " + fontPath);
    save(e, e.name, *bytes);
  }

  fs::path out_;
  std::shared_ptr<eng::Font> font_;
  std::map<std::string, Rig> rigs_;
  std::set<std::string> textures_;
  int soundIndex_ = 0;
  int problems_ = 0;
};

}  // namespace

bool writeIcon(const std::string& path, const std::string& fontPath) {
  std::shared_ptr<eng::Font> font;
  // If the font can't be read the pointer stays null and the icon is painted anyway; only a failed
  // write makes this return false.
  if (const std::optional<std::string> bytes = readFile(fontPath))
    font = eng::Font::fromBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  std::string error;
  if (eng::writePng(path, paintPicture("Tarnwick.png", 256, 256, font.get()), &error)) return true;
  eng::log("assetgen: cannot write the icon %s: %s", path.c_str(), error.c_str());
  return false;
}

int generatePack(const std::string& manifestPath, const std::string& outDir, const std::string& fontPath) {
  const std::optional<std::string> text = readFile(manifestPath);
  if (!text) {
    eng::log("assetgen: cannot read the manifest %s", manifestPath.c_str());
    // Without a manifest nothing is written, not even the output folder, and the result is the
    // same 1 that a single problem gives.
    return 1;
  }
  int problems = 0;
  const Manifest manifest = parseManifest(*text);
  for (const std::string& error : manifest.errors) {
    eng::log("assetgen: %s", error.c_str());
    ++problems;
  }

  std::shared_ptr<eng::Font> font;
  if (const std::optional<std::string> bytes = readFile(fontPath)) {
    std::string error;
    font = eng::Font::fromBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()), &error);
    if (!font) eng::log("assetgen: cannot use the font %s (%s); pictures are left unlabelled", fontPath.c_str(), error.c_str());
  } else {
    eng::log("assetgen: cannot read the font %s; pictures are left unlabelled", fontPath.c_str());
  }
  // A font that is missing or can't be parsed counts once here, however many pictures go
  // unlabelled; a "font" entry that can't read the file adds its own.
  if (!font) ++problems;

  std::error_code ec;
  fs::create_directories(outDir, ec);
  PackWriter writer(outDir, font);
  for (const ManifestEntry& e : manifest.entries) writer.write(e, fontPath);
  // Adds the problems found before writing to the writer's own: two bad manifest lines, an
  // unusable font and one unknown kind give 2 + 1 + 1 = 4. Zero means nothing was reported.
  return problems + writer.problems();
}

}  // namespace assetgen

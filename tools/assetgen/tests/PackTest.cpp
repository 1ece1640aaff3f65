// Checks the placeholder pack that the build generated: what the game and its tests rely on
// (exact picture sizes, see-through windows, skeleton slots and animations, particle
// durations, MP3 lengths), read back through the engine's own decoders where it has them.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "engine/render/Png.h"
#include "tools/assetgen/Manifest.h"

namespace {

const std::string kPack = ASSETGEN_PACK_DIR;

// A file that cannot be opened gives an empty string rather than an error, so callers find out
// through a failed parse, decode or comparison.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
std::vector<uint8_t> readBytes(const std::string& path) {
  const std::string s = readText(path);
  return {s.begin(), s.end()};
}

// Parsed on first use and kept until the process ends, so the returned reference stays valid for
// the tests that share it.
const assetgen::Manifest& manifest() {
  static const assetgen::Manifest m = assetgen::parseManifest(readText(ASSETGEN_MANIFEST));
  return m;
}
// Returns copies in manifest order, whatever the order of the kinds passed in.
std::vector<assetgen::ManifestEntry> entriesOf(std::initializer_list<const char*> kinds) {
  std::vector<assetgen::ManifestEntry> out;
  for (const auto& e : manifest().entries)
    for (const char* k : kinds)
      if (e.kind == k) out.push_back(e);
  return out;
}

eng::Image loadPicture(const std::string& name) { return eng::decodePng(readBytes(kPack + "/" + name)); }

TEST(Pack, ManifestReadsWithoutErrors) {
  EXPECT_EQ(manifest().errors, std::vector<std::string>{});
  EXPECT_GT(entriesOf({"picture"}).size(), 200u);
}

TEST(Pack, EveryPictureHasItsExactSize) {
  // Mismatches are collected instead of failing at once, so one run lists the wrong pictures
  // together with the size found.
  std::vector<std::string> wrong;
  for (const auto& e : entriesOf({"picture"})) {
    const eng::Image img = loadPicture(e.name);
    if (img.width != e.width || img.height != e.height)
      wrong.push_back(e.name + " is " + std::to_string(img.width) + "x" + std::to_string(img.height));
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST(Pack, PicturesHaveDistinctColours) {
  // The colour at the border's inner edge tells pictures apart even where names are small.
  std::map<uint32_t, std::vector<std::string>> byColour;
  for (const auto& e : entriesOf({"picture"})) {
    const eng::Image img = loadPicture(e.name);
    // Pictures under 8 pixels on a side, or not opaque at (3, 3), have no usable border colour and
    // are left out of the comparison.
    if (img.width < 8 || img.height < 8 || eng::pixelA(img.at(3, 3)) != 255) continue;
    byColour[img.at(3, 3)].push_back(e.name);
  }
  size_t shared = 0;
  // A group counts its members beyond the first: three pictures of one colour add 2, and a colour
  // used once adds 0.
  for (const auto& [colour, names] : byColour) shared += names.size() - 1;
  EXPECT_LT(shared, 10u) << "too many pictures share one colour";
}

// Where the notes ask for see-through parts, and where they must stay opaque.
TEST(Pack, TransparencyFollowsTheNotes) {
  enum Alpha { Clear, Partial, Opaque };
  struct Probe {
    const char* picture;
    int x, y;  // pixel, from the top-left
    Alpha expected;
  };
  // The rows written as 768 - 165 come to 603 from the top, which is 165 up from the bottom edge
  // of a picture 768 high.
  const Probe probes[] = {
      {"Load_BG.png", 508, 768 - 165, Clear},   // window over the progress bar
      {"Load_BG.png", 200, 768 - 165, Clear},   // bar's left end (x 208) stays inside it
      {"Load_BG.png", 512, 384, Clear},         // window over the percentage label
      {"Load_BG.png", 100, 300, Opaque},
      {"Load_Circle.png", 110, 110, Clear},     // the label shows through the ring
      {"Load_Circle.png", 110, 12, Opaque},
      {"Load_anim_1.png", 60, 40, Clear},       // frames keep clear of the label too
      {"transparent_bg.png", 512, 384, Partial},
      {"frame.png", 512, 384, Clear},
      {"frame.png", 10, 10, Opaque},
      {"flash.png", 512, 384, Opaque},
      {"CloseSelected.png", 20, 20, Clear},
      {"Main_Brush_1.png", 18, 18, Opaque},
      {"Main_Brush_1.png", 1, 1, Clear},
      {"V2_Char.png", 388, 184, Opaque},
      {"V2_Char_Hair.png", 388, 184, Clear},    // the face mask is uncovered under the hair
      {"V2_Char_Hand.png", 388, 184, Clear},
      {"V2_Char_Eyeball.png", 100, 800, Clear},
      {"V4_Bowel_Front.png", 130, 20, Clear},   // contents show above the front wall
      {"V4_Bowel_Front.png", 130, 150, Opaque},
      {"V4_Bowel_Back.png", 130, 20, Opaque},
      {"V4_Bowel_Shdow.png", 140, 30, Partial},
      {"V1_Pattern_Used.png", 190, 125, Partial},  // the diary stays readable beneath
  };
  for (const Probe& p : probes) {
    const eng::Image img = loadPicture(p.picture);
    // Stops the test before a pixel is read from a picture that did not decode.
    ASSERT_FALSE(img.empty()) << p.picture;
    const int a = eng::pixelA(img.at(p.x, p.y));
    // The end values are exact: alpha 1 already counts as Partial, and so does 254.
    const Alpha got = a == 0 ? Clear : a == 255 ? Opaque : Partial;
    EXPECT_EQ(got, p.expected) << p.picture << " at (" << p.x << ", " << p.y << ") has alpha " << a;
  }
  const eng::Image flash = loadPicture("flash.png");
  EXPECT_EQ(flash.at(10, 10), eng::packPixel(255, 255, 255, 255));
  const eng::Image hidden = loadPicture("CloseSelected.png");
  // Compares whole pixels with 0, so the colour channels must be zero too, not just the alpha.
  EXPECT_TRUE(std::all_of(hidden.pixels.begin(), hidden.pixels.end(), [](eng::Pixel p) { return p == 0; }));
}

// --- skeletons --------------------------------------------------------------------------

struct AtlasRegion {
  int width = 0, height = 0;  // the original (untrimmed) size
};
struct AtlasFile {
  std::string page;
  int pageWidth = 0, pageHeight = 0;
  // Set once a "bounds" line is seen, the key that 4.x atlases use in place of separate position
  // and size lines.
  bool layout4 = false;
  std::map<std::string, AtlasRegion> regions;
};

std::vector<int> numbersAfterColon(const std::string& line) {
  std::vector<int> out;
  // Without a colon, find gives npos, and npos + 1 wraps to 0, so the whole line is read. Reading
  // stops at the first token that is not a number: "size: 64, 32" gives {64, 32}, while "filter:
  // Linear" gives an empty list.
  std::string rest = line.substr(line.find(':') + 1);
  std::replace(rest.begin(), rest.end(), ',', ' ');
  std::istringstream in(rest);
  for (int v; in >> v;) out.push_back(v);
  return out;
}

// Reads an atlas with a single page, remembering the region that the following lines describe. The
// first line without a colon names the page, and later ones name regions. Both layouts end up with
// the untrimmed size, because the line that carries it comes after the packed size and overwrites
// it.
AtlasFile readAtlas(const std::string& path) {
  AtlasFile atlas;
  std::istringstream in(readText(path));
  std::string line, region;
  while (std::getline(in, line)) {
    // On a line of blanks find_first_not_of gives npos, so the erase empties it and the next check
    // skips it.
    line.erase(0, line.find_first_not_of(" \t"));
    if (line.empty()) continue;
    if (line.find(':') == std::string::npos) {
      if (atlas.page.empty()) atlas.page = line; else region = line;
      // Indexing creates the entry with a 0x0 size, so a region is known by name even if no size
      // line follows.
      if (!region.empty()) atlas.regions[region];
      continue;
    }
    const std::string key = line.substr(0, line.find(':'));
    const std::vector<int> v = numbersAfterColon(line);
    // "size" has two meanings: before the first region it is the page's size, afterwards the
    // current region's.
    if (region.empty() && key == "size" && v.size() == 2) {
      atlas.pageWidth = v[0];
      atlas.pageHeight = v[1];
    } else if (key == "size" || key == "orig") {  // 3.x: orig follows size and wins
      atlas.regions[region] = {v.at(0), v.at(1)};
    } else if (key == "bounds") {
      atlas.layout4 = true;
      // The four numbers are x, y, width and height. With "bounds: 2,2,50,60" followed by
      // "offsets: 1,1,54,64" the region ends up as 54x64. at() throws if numbers are missing,
      // which fails the test rather than storing garbage.
      atlas.regions[region] = {v.at(2), v.at(3)};
    } else if (key == "offsets") {
      atlas.regions[region] = {v.at(2), v.at(3)};
    }
  }
  return atlas;
}

// The skeleton format leaves out a time of zero, so a missing value means the start of the
// animation.
double keyTime(const nlohmann::json& key) { return key.value("time", 0.0); }

// The largest key time over all timelines of an animation.
double durationOf(const nlohmann::json& anim) {
  double d = 0;
  // Only bone and slot timelines count towards the length; keys in other groups, such as events or
  // draw order, do not extend it.
  for (const char* group : {"bones", "slots"})
    if (anim.contains(group))
      for (const auto& [target, timelines] : anim[group].items())
        for (const auto& [type, keys] : timelines.items())
          for (const auto& key : keys) d = std::max(d, keyTime(key));
  return d;
}

// Every Bézier handle lies within its segment: fractions 0-1 in 3.8, absolute times
// between the two keys in 4.x.
void expectCurvesWithinSegments(const nlohmann::json& anim, bool layout4, const std::string& what) {
  if (!anim.contains("bones")) return;
  for (const auto& [bone, timelines] : anim["bones"].items())
    for (const auto& [type, keys] : timelines.items())
      for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& curve = keys[i].value("curve", nlohmann::json());
        // No curve means linear and a string means stepped; neither has handles to check.
        if (curve.is_null() || curve.is_string()) continue;
        const double t0 = keyTime(keys[i]), t1 = keyTime(keys[i + 1]);
        if (layout4) {
          ASSERT_TRUE(curve.is_array()) << what;
          // A handle is a time and value pair, and a curve has two handles per channel. Rotation
          // has one channel, so 4 numbers; the other bone timelines are expected to have two, x
          // and y, so 8. Stepping by 2 below picks out the times.
          ASSERT_EQ(curve.size(), type == "rotate" ? 4u : 8u) << what << " " << bone << " " << type;
          for (size_t h = 0; h < curve.size(); h += 2) {
            EXPECT_GE(curve[h].get<double>(), t0 - 1e-6) << what << " " << bone;
            EXPECT_LE(curve[h].get<double>(), t1 + 1e-6) << what << " " << bone;
          }
        } else {
          ASSERT_TRUE(curve.is_number()) << what;
          for (const char* c : {"c2", "c3", "c4"}) {
            // A handle value that is absent falls back to 0.5, which is inside the range and
            // therefore passes.
            const double v = keys[i].value(c, 0.5);
            EXPECT_TRUE(v >= 0 && v <= 1) << what << " " << bone << " " << c;
          }
        }
      }
}

// "dress" gives dress1 to dress8.
std::vector<std::string> numbered(const std::string& prefix) {
  std::vector<std::string> out;
  for (int n = 1; n <= 8; ++n) out.push_back(prefix + std::to_string(n));
  return out;
}

TEST(Pack, SkeletonsCarryTheSlotsAndAnimationsTheGameUses) {
  struct Expected {
    const char* stem;
    const char* version;
    std::vector<std::string> hiddenItems;  // no attachment in the set-up pose
    std::vector<std::string> shownItems;
    std::map<std::string, double> animations;  // name -> about this long (0: a loop)
  };
  const std::vector<std::string> roses = {"rose/yellow", "rose/pink", "rose/red", "rose/black"};
  // Comes to 33 slots: the ring, plus eight each of four kinds.
  std::vector<std::string> girlItems = {"ring-used"};
  for (const char* p : {"dress", "earing", "necklace", "shoe"})
    for (const std::string& s : numbered(p)) girlItems.push_back(s);
  const Expected expected[] = {
      {"boy", "3.8", roses, {}, {{"Idle_EB", 0}, {"Rose_EB", 0}, {"Give_Rose_1", 1}, {"Give_Rose_2", 1.5}, {"Happy_EB", 0}}},
      {"girl", "3.8", roses, {}, {{"Idle_EB", 0}, {"Take_Rose_1", 1}, {"Take_Rose_2", 1.5}, {"Happy_EB", 0}}},
      {"girl_stand", "4.", girlItems, {"dressD"}, {{"Idle_EB", 0}, {"ring_1", 0.7}, {"Ring_Idle", 0}}},
      {"boy_stand", "4.", {"ring-used"}, {}, {{"Idle_EB", 0}, {"ring_1", 0.7}, {"Laugh", 0}, {"Happy_EB", 0}}},
  };
  for (const Expected& x : expected) {
    SCOPED_TRACE(x.stem);
    // With exceptions turned off, bad JSON, or the empty text of a missing file, gives a discarded
    // value that the next line reports.
    const nlohmann::json j = nlohmann::json::parse(readText(kPack + "/" + x.stem + ".json"), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    // rfind with position 0 can match only at the start, so this is a prefix test: "4." accepts
    // any 4.x version.
    EXPECT_EQ(j["skeleton"]["spine"].get<std::string>().rfind(x.version, 0), 0u);
    const AtlasFile atlas = readAtlas(kPack + "/" + x.stem + ".atlas");
    EXPECT_EQ(atlas.layout4, std::string(x.version) == "4.");

    std::map<std::string, std::string> setup;  // slot -> set-up attachment ("" = none)
    std::map<std::string, size_t> order;
    for (const auto& s : j["slots"]) {
      // The right side of an assignment is evaluated first, so the first slot gets 0. The slot
      // list is also the drawing order, which makes a larger number mean further in front.
      order[s["name"]] = order.size();
      setup[s["name"]] = s.value("attachment", "");
    }
    for (const std::string& s : x.hiddenItems) {
      // Has to come before the lookup: setup[s] would create a missing slot with an empty string,
      // and the hidden check would then pass.
      ASSERT_TRUE(setup.count(s)) << s;
      EXPECT_EQ(setup[s], "") << s;
    }
    for (const std::string& s : x.shownItems) EXPECT_EQ(setup[s], s);

    // Every item slot has a same-named region attachment, and every attachment a region
    // of the matching size (the atlas may be packed at another scale).
    const auto& skin = j["skins"][0];
    ASSERT_EQ(skin["name"], "default");
    for (const std::string& s : x.hiddenItems) EXPECT_TRUE(skin["attachments"][s].contains(s)) << s;
    struct Sized {
      std::string name;
      double width, height;
    };
    std::vector<Sized> attachments;
    for (const auto& [slot, perSlot] : skin["attachments"].items())
      for (const auto& [name, a] : perSlot.items()) attachments.push_back({name, a["width"], a["height"]});
    // The scale is taken from the widest attachment because region sizes are whole pixels, and
    // rounding distorts a large width least. If it is 400 wide and its region 200, the scale is
    // 0.5; an attachment 31 wide should then have a region of 15.5, and the tolerance of one pixel
    // admits 15 or 16.
    const auto widest = std::max_element(attachments.begin(), attachments.end(),
                                         [](const Sized& a, const Sized& b) { return a.width < b.width; });
    // An empty skin would leave widest at the end iterator, which must not be dereferenced below.
    ASSERT_TRUE(widest != attachments.end() && atlas.regions.count(widest->name));
    const double scale = atlas.regions.at(widest->name).width / widest->width;
    for (const Sized& a : attachments) {
      ASSERT_TRUE(atlas.regions.count(a.name)) << "no region " << a.name;
      EXPECT_NEAR(atlas.regions.at(a.name).width, a.width * scale, 1.0) << a.name;
      EXPECT_NEAR(atlas.regions.at(a.name).height, a.height * scale, 1.0) << a.name;
    }
    const eng::Image page = loadPicture(atlas.page);
    EXPECT_EQ(page.width, atlas.pageWidth);
    EXPECT_EQ(page.height, atlas.pageHeight);

    for (const auto& [name, length] : x.animations) {
      ASSERT_TRUE(j["animations"].contains(name)) << name;
      const auto& anim = j["animations"][name];
      // Loops have no set length, so for them just the presence and the curves are checked.
      if (length > 0) {
        EXPECT_NEAR(durationOf(anim), length, 0.05) << name;
      }
      expectCurvesWithinSegments(anim, atlas.layout4, name);
    }
    if (std::string(x.stem) == "girl_stand") {
      // Clothes have to be drawn over what they cover: dresses over dressD, necklaces over the
      // last dress and shoes over legR.
      for (const std::string& d : numbered("dress")) EXPECT_GT(order[d], order["dressD"]) << d;
      for (const std::string& n : numbered("necklace")) EXPECT_GT(order[n], order["dress8"]) << n;
      for (const std::string& s : numbered("shoe")) EXPECT_GT(order[s], order["legR"]) << s;
    }
  }
}

// --- particles --------------------------------------------------------------------------

std::vector<uint8_t> fromBase64(const std::string& text) {
  std::vector<uint8_t> out;
  // Holds the bits not yet written out. Older bits shift off the top without harm, since the cast
  // to a byte keeps the low eight.
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // strchr also finds the terminating zero of the alphabet, so a zero character has to be ruled
    // out first. Line breaks and "=" are not in the alphabet and are skipped.
    const char* at = c ? std::strchr(alphabet, c) : nullptr;
    if (!at) continue;
    acc = acc << 6 | uint32_t(at - alphabet);
    bits += 6;
    // Four characters make three bytes: 12 bits give a byte and leave 4, then 10 leave 2, then 8
    // leave 0. Bits left over at the end of padded text are dropped.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}

std::vector<uint8_t> gunzip(const std::vector<uint8_t>& data) {
  z_stream z{};
  // 15 is the largest window, and adding 16 makes zlib expect a gzip header instead of its own.
  if (inflateInit2(&z, 15 + 16) != Z_OK) return {};
  // The data is inflated in one call, so 1 MiB is the limit. Larger or truncated data does not
  // reach Z_STREAM_END and comes back empty.
  std::vector<uint8_t> out(1 << 20);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int rc = inflate(&z, Z_FINISH);
  // avail_out now holds the unused space, so this trims the buffer to the bytes produced.
  out.resize(out.size() - z.avail_out);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

std::map<std::string, std::string> readPlist(const std::string& path) {
  std::map<std::string, std::string> values;
  pugi::xml_document doc;
  if (!doc.load_file(path.c_str())) return values;
  for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key; key = key.next_sibling("key"))
    values[key.text().get()] = key.next_sibling().text().get();
  return values;
}

TEST(Pack, ParticleEffectsLastAsTheGameNeeds) {
  struct Timing {
    const char* name;
    double duration;  // -1: endless
    double life;      // about
  };
  const Timing timings[] = {
      {"starsExplosion.plist", 0.8, 0.6}, {"littleExp.plist", 0.5, 0.5}, {"explosion.plist", 1.0, 0.8},
      {"explosion_1.plist", 1.0, 0.8},    {"flowerFall_1.plist", 1.5, 1.5}, {"Dressup_earing.plist", 1.0, 0.8},
      {"showerLittle.plist", -1, 0},      {"steam.plist", -1, 0},         {"pour_Flour.plist", 2.5, 0},
      {"pour_baking.plist", 2.5, 0},      {"pour_sugar.plist", 2.5, 0},   {"butter_drop.plist", 1.5, 0},
      {"pour_milk.plist", 2.5, 0},        {"pour_water.plist", 2.5, 0},   {"pour_mixer.plist", 2.5, 0},
      {"confetti.plist", 3, 4},
  };
  for (const Timing& t : timings) {
    const auto v = readPlist(kPack + "/" + t.name);
    ASSERT_FALSE(v.empty()) << t.name;
    EXPECT_DOUBLE_EQ(std::stod(v.at("duration")), t.duration) << t.name;
    // A life of 0 in the table means the lifespan is not checked.
    if (t.life > 0) {
      EXPECT_NEAR(std::stod(v.at("particleLifespan")), t.life, 0.1) << t.name;
    }
  }
  int radiusMode = 0, embedded = 0;
  for (const auto& e : entriesOf({"particle"})) {
    SCOPED_TRACE(e.name);
    const auto v = readPlist(kPack + "/" + e.name);
    ASSERT_TRUE(v.count("emitterType"));
    // Adds 1 for a match; emitterType 1 is the radius mode, 0 the gravity mode.
    radiusMode += v.at("emitterType") == "1";
    if (v.count("textureFileName")) {
      EXPECT_FALSE(loadPicture(v.at("textureFileName")).empty());
    }
    if (v.count("textureImageData")) {
      // An embedded texture is a PNG, gzipped and then written as base64, so it is unwrapped in
      // the reverse order.
      const std::vector<uint8_t> png = gunzip(fromBase64(v.at("textureImageData")));
      EXPECT_FALSE(eng::decodePng(png).empty());
      ++embedded;
    }
    EXPECT_TRUE(v.count("textureFileName") || v.count("textureImageData"));
  }
  EXPECT_GE(radiusMode, 1);
  EXPECT_GE(embedded, 1);
  // Confetti spreads over the whole width and falls from above the screen to below it.
  const auto c = readPlist(kPack + "/confetti.plist");
  // A variance reaches to both sides of the centre, so 512 covers a width of 1024.
  EXPECT_NEAR(2 * std::stod(c.at("sourcePositionVariancex")), 1024, 1);
  // Takes the worst case, the shortest life at the lowest speed. A negative gravityy lengthens the
  // fall: 3 s at 300 with gravity -50 would give 900 + 225 = 1125, just past the limit.
  const double life = std::stod(c.at("particleLifespan")) - std::stod(c.at("particleLifespanVariance"));
  const double slowest = std::stod(c.at("speed")) - std::stod(c.at("speedVariance"));
  EXPECT_GT(slowest * life - 0.5 * std::stod(c.at("gravityy")) * life * life, 1100);
}

// --- sounds and font --------------------------------------------------------------------

// Length of an MPEG audio stream from its frame headers (layer III only).
double mp3Seconds(const std::vector<uint8_t>& b) {
  // Bit rates in kbps by the header's 4-bit index, for MPEG-1 here and for MPEG-2 and 2.5 in the
  // next table. Index 0 means a free rate and 15 is invalid; both are refused below before the
  // lookup.
  static const int kRates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kRates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kSampleRates[] = {44100, 48000, 32000};
  size_t i = 0;
  double seconds = 0;
  // Jumps from header to header using the computed frame sizes, so a wrong size or foreign bytes
  // between frames miss the sync pattern and give -1. Empty input gives 0 seconds.
  while (i + 4 <= b.size()) {
    if (b[i] != 0xff || (b[i + 1] & 0xe0) != 0xe0 || ((b[i + 1] >> 1) & 3) != 1) return -1;  // not layer III
    const int version = (b[i + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int rateIndex = b[i + 2] >> 4, srIndex = (b[i + 2] >> 2) & 3, padding = (b[i + 2] >> 1) & 1;
    if (rateIndex == 0 || rateIndex == 15 || srIndex == 3 || version == 1) return -1;
    const int kbps = version == 3 ? kRates1[rateIndex] : kRates2[rateIndex];
    // The table holds the MPEG-1 rates; MPEG-2 halves them and MPEG-2.5 quarters them, so 44100
    // becomes 22050.
    const int rate = kSampleRates[srIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int samples = version == 3 ? 1152 : 576;
    // At 32 kbps and 22050 Hz this is 72 * 32000 / 22050 = 104 bytes, or 105 with padding, for a
    // frame of about 26 ms. Multiplying before dividing keeps the integer result exact to the
    // byte.
    i += size_t(samples / 8 * kbps * 1000 / rate + padding);
    seconds += double(samples) / rate;
  }
  return seconds;
}

TEST(Pack, SoundsAreMp3TonesOfTheirNotedLength) {
  for (const auto& e : entriesOf({"sound", "music"})) {
    const size_t at = e.notes.find("Length about ");
    ASSERT_NE(at, std::string::npos) << e.name;
    // 13 is the length of the phrase searched for, and stod stops at the blank before the unit.
    const double noted = std::stod(e.notes.substr(at + 13));
    // A stream that cannot be walked returns -1 and so fails the lower bound.
    const double seconds = mp3Seconds(readBytes(kPack + "/" + e.name));
    // The encoder adds its delay and pads the last frame: a few tens of milliseconds.
    EXPECT_GE(seconds, noted) << e.name;
    EXPECT_LT(seconds, noted + 0.15) << e.name;
  }
}

TEST(Pack, FontIsTheLabelFontUnderItsGameName) {
  const auto fonts = entriesOf({"font"});
  ASSERT_EQ(fonts.size(), 1u);
  const std::vector<uint8_t> copied = readBytes(kPack + "/" + fonts[0].name);
  // Needed because two unreadable files would both read as empty and compare equal.
  EXPECT_FALSE(copied.empty());
  EXPECT_EQ(copied, readBytes(ASSETGEN_FONT));
}

}  // namespace

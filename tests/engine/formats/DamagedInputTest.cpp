// Damaged files of every format: each gives exactly one log line naming the file, and an
// empty object that can still be used.

#include <gtest/gtest.h>

#include "engine/formats/ParticleEmitter.h"
#include "engine/formats/SkeletonDrawList.h"
#include "tests/engine/formats/FormatsTestSupport.h"
#include "tests/engine/formats/ParticleFixtures.h"
#include "tests/engine/formats/SkeletonFixtures.h"

using namespace eng;
using namespace formats_test;

namespace {

// One broken input; the label is printed when a check fails, because the cases share one loop.
struct Damaged {
  const char* what;
  std::string text;
};

// Keeps the text in front of the first marker. If the marker is not found, substr gets npos and
// returns the whole text, so a marker must match its fixture exactly or the case is no longer
// damaged.
std::string cutBefore(const std::string& text, const std::string& marker) { return text.substr(0, text.find(marker)); }

// The smallest valid bone list, so that the part added after it is the only thing wrong with a
// case.
const char* kBone = R"("bones": [{"name": "root"}])";

// The rest is pasted in before the closing brace and must therefore start with its own comma.
std::string v38(const std::string& rest) { return R"({"skeleton": {"spine": "3.8.99"}, )" + std::string(kBone) + rest + "}"; }
// Same splice under a 4.x version, which selects other curve rules: a curve array is refused
// outright in 3.8, while here it is refused for its length or contents.
std::string v4(const std::string& rest) { return R"({"skeleton": {"spine": "4.1.0"}, )" + std::string(kBone) + rest + "}"; }

// Searching backwards from position 0 can match only at the start, so this is a prefix test. The
// fatal size check leaves only this helper, which keeps lines[0] from being read when nothing was
// logged, and the caller's loop goes on.
void expectOneLine(const LogCapture& log, const char* prefix, const char* what) {
  ASSERT_EQ(log.lines.size(), 1u) << what << "\n" << log.joined();
  EXPECT_EQ(log.lines[0].rfind(prefix, 0), 0u) << what << ": " << log.lines[0];
}

}  // namespace

TEST(DamagedInput, SkeletonJson) {
  const std::string good = kChain38;
  // The binary case passes its length because the text holds zero bytes and would otherwise stop
  // after 8 of its 16. The 100000 open brackets would exhaust the stack of a parser that recurses
  // without a depth limit. 1e300 fits a double but not a float, while 1e999 overflows both.
  const Damaged cases[] = {
      {"empty file", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)},
      {"invalid UTF-8 in a name", "{\"bones\": [{\"name\": \"\xff\xfe\"}]}"},
      {"top level not an object", "[1, 2]"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
      {"bones not an array", R"({"bones": {"name": "root"}})"},
      {"no bones", R"({"skeleton": {"spine": "3.8.99"}})"},
      {"bone not an object", R"({"bones": [7]})"},
      {"bone without a name", R"({"bones": [{"x": 1}]})"},
      {"bone listed twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
      {"unknown parent", R"({"bones": [{"name": "a", "parent": "ghost"}]})"},
      {"parent listed after its child", R"({"bones": [{"name": "b", "parent": "a"}, {"name": "a"}]})"},
      {"number as a string", R"({"bones": [{"name": "a", "x": "far"}]})"},
      {"huge number", R"({"bones": [{"name": "a", "rotation": 1e300}]})"},
      {"overflowing number", R"({"bones": [{"name": "a", "rotation": 1e999}]})"},
      {"NaN", R"({"bones": [{"name": "a", "x": NaN}]})"},
      {"unreadable version", R"({"skeleton": {"spine": "beta"}, "bones": [{"name": "a"}]})"},
      {"version not a string", R"({"skeleton": {"spine": 3.8}, "bones": [{"name": "a"}]})"},
      {"slot on a missing bone", v38(R"(, "slots": [{"name": "s", "bone": "ghost"}])")},
      {"slot colour not hex", v38(R"(, "slots": [{"name": "s", "bone": "root", "color": "red"}])")},
      {"skins in the pre-3.8 layout", v38(R"(, "skins": {"default": {}})")},
      {"skin names a missing slot", v38(R"(, "skins": [{"name": "default", "attachments": {"ghost": {}}}])")},
      {"region without a size", v38(R"(, "slots": [{"name": "s", "bone": "root"}],
          "skins": [{"name": "default", "attachments": {"s": {"a": {"x": 1}}}}])")},
      {"animation on a missing bone", v38(R"(, "animations": {"a": {"bones": {"ghost": {"rotate": [{}]}}}})")},
      {"animation on a missing slot", v38(R"(, "animations": {"a": {"slots": {"ghost": {"attachment": [{}]}}}})")},
      {"keys not an array", v38(R"(, "animations": {"a": {"bones": {"root": {"rotate": {"time": 1}}}}})")},
      {"key times going backwards", v38(R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 2}, {"time": 1}]}}}})")},
      {"negative key time", v38(R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": -1}]}}}})")},
      {"3.8 curve given as an array", v38(R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"curve": [0, 0, 1, 1]}, {"time": 1}]}}}})")},
      {"unknown curve word", v38(R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"curve": "smooth"}, {"time": 1}]}}}})")},
      {"4.x curve too short", v4(R"(, "animations": {"a": {"bones": {"root": {"translate": [{"curve": [0, 0, 1, 1]}, {"time": 1}]}}}})")},
      {"4.x curve holding NaN-ish text", v4(R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"curve": ["x", 0, 1, 1]}, {"time": 1}]}}}})")},
      {"attachment name not a string", v4(R"(, "slots": [{"name": "s", "bone": "root"}], "animations": {"a": {"slots": {"s": {"attachment": [{"name": 5}]}}}})")},
  };
  for (const Damaged& c : cases) {
    // A new capture for each case, so that the count of one line belongs to this input alone.
    LogCapture log;
    const auto data = SkeletonData::parse(c.text, nullptr, 1, "bad.json");
    // Parsing hands back an object even on failure, so callers test empty() and not for null.
    EXPECT_TRUE(data->empty()) << c.what;
    expectOneLine(log, "SKELETON: bad.json: ", c.what);
    // A pose on the empty skeleton has to accept updates and refuse names by returning false, and
    // it draws nothing and has an empty bounding box.
    SkeletonPose pose(data);
    pose.update(0.1f);
    EXPECT_FALSE(pose.setAnimation(0, "wave", true));
    EXPECT_FALSE(pose.setAttachment("hand", ""));
    EXPECT_TRUE(buildDrawList(pose).empty());
    EXPECT_EQ(skeletonBounds(pose), Rect());
  }
}

TEST(DamagedInput, TextureAtlas) {
  std::string manyPages;
  // Each page is valid by itself; only their number is wrong.
  for (int i = 0; i < 300; ++i) manyPages += "p" + std::to_string(i) + ".png\nsize: 1,1\n\n";
  // The truncated case stops in the middle of a pair of numbers. The region at 4 with size 8 would
  // reach 12 on a page 8 wide, and the rotated one has a side of 12, which fits neither way round.
  const Damaged cases[] = {
      {"field before any page", "size: 1, 1\n"},
      {"truncated mid-line", cutBefore(kAtlas4x, ", 6\n\trotate")},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)},
      {"three numbers for bounds", "p.png\nsize: 8,8\nr\nbounds: 0, 0, 4\n"},
      {"not a number", "p.png\nr\nxy: a, 0\nsize: 1,1\n"},
      {"NaN", "p.png\nr\nbounds: nan, 0, 1, 1\n"},
      {"fraction", "p.png\nr\nbounds: 0.5, 0, 1, 1\n"},
      {"huge page", "p.png\nsize: 99999999, 99999999\n"},
      {"negative size", "p.png\nr\nbounds: 0, 0, -4, 4\n"},
      {"region outside its page", "p.png\nsize: 8,8\nr\nbounds: 4, 4, 8, 8\n"},
      {"rotated region outside its page", "p.png\nsize: 8,8\nr\nbounds: 0, 0, 2, 12\nrotate: true\n"},
      {"unknown rotation", "p.png\nr\nbounds: 0, 0, 1, 1\nrotate: sideways\n"},
      {"pma not a flag", "p.png\npma: maybe\n"},
      {"region without a size", "p.png\nsize: 8,8\nr\nindex: 1\n"},
      {"too many pages", manyPages},
  };
  for (const Damaged& c : cases) {
    LogCapture log;
    const auto atlas = TextureAtlas::parse(c.text, "bad.atlas");
    EXPECT_TRUE(atlas->empty()) << c.what;
    // Pages read before the fault must be dropped too, so a file that breaks late leaves no
    // half-filled atlas.
    EXPECT_TRUE(atlas->pages().empty()) << c.what;
    EXPECT_EQ(atlas->findRegion("r"), nullptr);
    expectOneLine(log, "ATLAS: bad.atlas: ", c.what);
  }
}

TEST(DamagedInput, ParticlePlist) {
  const std::string good = kSparkPlist;
  // The count of 1000000000 still fits a 32-bit integer, so it must be refused for its size and
  // not for failing to parse. 1e400 is beyond even a double. The last two cases break the pairing
  // of keys and values, once from each side.
  const Damaged cases[] = {
      {"empty file", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)},
      {"no dictionary", "<plist version=\"1.0\"><array/></plist>"},
      {"number as text", plistOf({{"speed", "<string>fast</string>"}})},
      {"text as number", plistOf({{"maxParticles", real(5)}, {"textureFileName", real(3)}})},
      {"NaN", plistOf({{"speed", "<real>nan</real>"}})},
      {"overflowing number", plistOf({{"gravityy", "<real>1e400</real>"}})},
      {"junk after a number", plistOf({{"angle", "<real>12abc</real>"}})},
      {"huge particle count", plistOf({{"maxParticles", "<integer>1000000000</integer>"}})},
      {"negative particle count", plistOf({{"maxParticles", "<integer>-5</integer>"}})},
      {"unknown emitter type", plistOf({{"emitterType", "<integer>7</integer>"}})},
      {"key without a value", "<plist><dict><key>speed</key></dict></plist>"},
      {"value without a key", "<plist><dict><real>1</real></dict></plist>"},
  };
  for (const Damaged& c : cases) {
    LogCapture log;
    const auto config = ParticleConfig::parse(c.text, "bad.plist", nullptr);
    EXPECT_TRUE(config->empty()) << c.what;
    expectOneLine(log, "PARTICLE: bad.plist: ", c.what);
    // Declared before the emitter it is passed to, so it is destroyed after it.
    Random random(1);
    ParticleEmitter emitter(config, random);
    // Half a second would be time enough for a working emitter to show particles. An empty
    // configuration must produce none and count as finished at once, so that code waiting for the
    // effect to end does not wait forever.
    emitter.update(0.5f, {});
    EXPECT_TRUE(emitter.particles().empty());
    EXPECT_TRUE(emitter.finished());
    EXPECT_EQ(emitter.texture(), nullptr);
  }
}

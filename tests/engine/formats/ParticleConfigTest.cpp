/*
 * Builds small property lists, parses them and checks the resulting configuration: plain values,
 * the derived emission rate, the blend factors and the picture chosen as texture. Pictures to
 * embed are packed by the gzip and base64 helpers, in that order, and the parser has to undo both.
 * Tests of single keys pass text straight to parse, while the texture test goes through load with
 * a temporary root, because it needs a picture file beside the plist. Log output is part of the
 * expected result in several tests.
 */
#include "engine/formats/ParticleConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <zlib.h>

#include "engine/base/AssetPaths.h"
#include "tests/engine/formats/FormatsTestSupport.h"
#include "tests/engine/formats/ParticleFixtures.h"

using namespace eng;
using namespace formats_test;

namespace {

std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) {
  z_stream zs{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper.
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound needs the initialised stream, so it comes after deflateInit2. With a buffer of at
  // least that size, a single Z_FINISH call can write everything.
  std::vector<uint8_t> out(deflateBound(&zs, uLong(data.size())) + 32);
  // zlib declares next_in without const by default, though deflate only reads from it.
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = uInt(data.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  // Cuts the buffer down to the bytes really written; the count is read before deflateEnd releases
  // the stream.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string base64(const std::vector<uint8_t>& data) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each round packs three bytes into 24 bits and writes them as four 6-bit digits. Bytes past the
  // end count as zero and their digits become '='. The single byte 77 gives 77 >> 2 = 19, 'T',
  // then (77 & 3) << 4 = 16, 'Q', so "TQ==".
  for (size_t i = 0; i < data.size(); i += 3) {
    const uint32_t n = uint32_t(data[i]) << 16 | (i + 1 < data.size() ? uint32_t(data[i + 1]) << 8 : 0) |
                       (i + 2 < data.size() ? data[i + 2] : 0);
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    out += i + 1 < data.size() ? digits[n >> 6 & 63] : '=';
    out += i + 2 < data.size() ? digits[n & 63] : '=';
    // A line is 76 digits plus its newline, 77 characters, so the remainder is 76 exactly when a
    // line is full: at size 76, then at 153.
    if (out.size() % 77 == 76) out += '\n';  // files wrap their base64
  }
  return out;
}

constexpr Pixel kRed = packPixel(255, 0, 0, 255), kBlue = packPixel(0, 0, 255, 255);

std::string embeddedPng(Pixel colour) { return base64(gzip(encodePng(Image(4, 4, colour)))); }
// Unpacks without error but holds no PNG, so the texture test can tell an unusable picture from
// damaged base64.
std::string embeddedTiff() { return base64(gzip({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0})); }

}  // namespace

TEST(ParticleConfig, ReadsTheKeysOfARealFile) {
  LogCapture log;
  const auto c = ParticleConfig::parse(kSparkPlist, "fx/spark.plist", nullptr);
  EXPECT_EQ(c->mode, ParticleConfig::Mode::Gravity);
  EXPECT_EQ(c->maxParticles, 60);
  EXPECT_FLOAT_EQ(c->duration, 0.3f);
  EXPECT_FLOAT_EQ(c->lifespan, 1.5f);
  EXPECT_FLOAT_EQ(c->lifespanVariance, 0.5f);
  EXPECT_EQ(std::make_pair(c->angle, c->angleVariance), std::make_pair(90.f, 30.f));
  EXPECT_EQ(c->speed, 120);
  // The fixture gives only gravityy and sourcePositionVariancex; the other component of each
  // vector has to come out as 0.
  EXPECT_EQ(c->gravity, Vec2(0, -150));
  EXPECT_EQ(c->sourcePositionVariance, Vec2(10, 0));
  EXPECT_EQ(std::make_pair(c->startSize, c->finishSize), std::make_pair(24.f, 4.f));
  EXPECT_EQ(c->startColor, (Color4{1, 0.85f, 0.3f, 1}));
  EXPECT_EQ(c->finishColor, (Color4{0, 0, 0, 0}));  // missing keys read as 0
  EXPECT_EQ(c->textureFileName, "spark.png");
  EXPECT_FLOAT_EQ(c->emissionRate, 40);  // maxParticles / particleLifespan
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

TEST(ParticleConfig, IntegerRealAndBooleanValuesReadAlike) {
  // The same three keys feed an enum, a count and a flag, so each number form must convert to all
  // of them.
  for (const char* number : {"<integer>1</integer>", "<real>1.0</real>", "<true/>"}) {
    const auto c = ParticleConfig::parse(
        plistOf({{"emitterType", number}, {"maxParticles", number}, {"yCoordFlipped", number}}), "a.plist", nullptr);
    EXPECT_EQ(c->mode, ParticleConfig::Mode::Radius) << number;
    EXPECT_EQ(c->maxParticles, 1) << number;
    EXPECT_TRUE(c->yFlipped) << number;
  }
}

TEST(ParticleConfig, EmissionRate) {
  // Without an explicit key the rate is maxParticles / particleLifespan: 50 / 2 = 25. An
  // emissionRate key overrides that, and a missing lifespan divides by zero, giving infinity.
  struct Case { PlistEntries keys; float rate; } cases[] = {
      {{{"maxParticles", real(50)}, {"particleLifespan", real(2)}}, 25},
      {{{"maxParticles", real(50)}, {"particleLifespan", real(2)}, {"emissionRate", real(7)}}, 7},
      {{{"maxParticles", real(50)}, {"particleLifespanVariance", real(1)}}, INFINITY},  // a burst
  };
  for (const Case& k : cases) EXPECT_EQ(ParticleConfig::parse(plistOf(k.keys), "a.plist", nullptr)->emissionRate, k.rate);
}

TEST(ParticleConfig, BlendFactorsAreReadAndSuitPremultipliedPictures) {
  using F = BlendFactor;
  // In a premultiplied picture the colour already contains its alpha, so a source factor of 770
  // (GL_SRC_ALPHA) has to become One or alpha would be applied twice. The other factors in the
  // table are translated as they stand, and missing keys give normal premultiplied blending.
  struct Case { PlistEntries keys; BlendFunc blend; } cases[] = {
      {{{"blendFuncSource", real(770)}, {"blendFuncDestination", real(771)}}, {F::One, F::OneMinusSrcAlpha}},
      {{{"blendFuncSource", real(770)}, {"blendFuncDestination", real(1)}}, {F::One, F::One}},
      {{{"blendFuncSource", real(1)}, {"blendFuncDestination", real(771)}}, {F::One, F::OneMinusSrcAlpha}},
      {{{"blendFuncSource", real(774)}, {"blendFuncDestination", real(0)}}, {F::DstColor, F::Zero}},
      {{{"blendFuncSource", real(0)}, {"blendFuncDestination", real(769)}}, {F::Zero, F::OneMinusSrcColor}},
      {{}, {F::One, F::OneMinusSrcAlpha}},
  };
  for (const Case& k : cases) {
    PlistEntries keys = k.keys;
    keys.push_back({"maxParticles", real(1)});
    const auto c = ParticleConfig::parse(plistOf(keys), "a.plist", nullptr);
    EXPECT_EQ(c->blend, k.blend) << c->blendSourceGl << "/" << c->blendDestinationGl;
  }
  // The GL numbers are kept as read, next to the translated blend: 770 stays 770 here even though
  // the factor used is One.
  const auto spark = ParticleConfig::parse(kSparkPlist, "spark.plist", nullptr);
  EXPECT_EQ(std::make_pair(spark->blendSourceGl, spark->blendDestinationGl), std::make_pair(770, 1));
}

TEST(ParticleConfig, EmbeddedPngDecodes) {
  LogCapture log;
  const auto c = ParticleConfig::parse(
      plistOf({{"maxParticles", real(1)}, {"textureImageData", "<string>" + embeddedPng(kRed) + "</string>"}}),
      "a.plist", nullptr);
  ASSERT_EQ(c->texture->width, 4);
  EXPECT_EQ(c->texture->at(3, 3), kRed);
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

TEST(ParticleConfig, TexturePrefersEmbeddedDataThenTheFileBesideThePlist) {
  TempAssets assets;
  assets.writePng("fx/spark.png", Image(2, 2, kBlue));
  // Embedded data wins if it decodes, then the named file is tried, and otherwise the texture is
  // empty. A fallback that succeeds is silent; only a row that ends without a picture logs one
  // line.
  struct Case { const char* what; std::string embedded, file; Pixel expected; size_t logLines; } cases[] = {
      {"embedded png and a file", embeddedPng(kRed), "spark.png", kRed, 0},
      {"embedded tiff falls back", embeddedTiff(), "spark.png", kBlue, 0},
      {"embedded tiff alone", embeddedTiff(), "", 0, 1},
      {"damaged base64 falls back", "@@@@", "spark.png", kBlue, 0},
      {"file only", "", "spark.png", kBlue, 0},
      {"missing file", "", "nothere.png", 0, 1},
      {"file leaving the root", "", "../../spark.png", 0, 1},
      {"no texture at all", "", "", 0, 1},
  };
  for (const Case& k : cases) {
    PlistEntries keys = {{"maxParticles", real(1)}};
    if (!k.embedded.empty()) keys.push_back({"textureImageData", "<string>" + k.embedded + "</string>"});
    // The name is resolved from the plist's own folder, so spark.png means fx/spark.png, and
    // ../../spark.png climbs out of fx and then out of the root.
    if (!k.file.empty()) keys.push_back({"textureFileName", "<string>" + k.file + "</string>"});
    // Every row rewrites the same plist path, so each gets a new AssetPaths and must read the file
    // afresh.
    AssetPaths paths(assets.root());
    assets.write("fx/effect.plist", plistOf(keys));
    LogCapture log;
    const auto c = ParticleConfig::load(paths, "fx/effect.plist");
    // A missing texture does not make the configuration itself empty.
    EXPECT_FALSE(c->empty()) << k.what;
    // Zero marks a row that expects no texture. It cannot clash with red or blue, whose alpha of
    // 255 makes them non-zero.
    if (k.expected) {
      ASSERT_FALSE(c->texture->empty()) << k.what;
      EXPECT_EQ(c->texture->at(0, 0), k.expected) << k.what;
    } else {
      EXPECT_TRUE(c->texture->empty()) << k.what;
    }
    EXPECT_EQ(log.lines.size(), k.logLines) << k.what << "\n" << log.joined();
  }
}

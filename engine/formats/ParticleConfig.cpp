/*
 * Turns the XML property list of a particle effect into an immutable ParticleConfig with its
 * picture attached. The text becomes a dictionary in formats::parsePlist, the read functions copy
 * its values into the config, and the texture is decoded last, once the numbers have been
 * accepted. Values are read through one Fields object that collects type errors, so the read
 * functions need no check after each value. An unusable file is a null pointer internally; parse
 * and load turn it into an empty config. load also remembers failed names in AssetPaths and asks
 * for them before it reads.
 */
#include "engine/formats/ParticleConfig.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/formats/EmbeddedData.h"
#include "engine/formats/Plist.h"
#include "engine/render/Png.h"

namespace eng {
namespace {

using formats::PlistDict;
using formats::PlistValue;

// A larger maxParticles refuses the file instead of being clamped.
constexpr int kMaxParticles = 100000;
// 64 × 2^20 = 67,108,864 bytes, passed to gunzip as the limit for an embedded picture.
constexpr size_t kMaxEmbeddedBytes = size_t(64) << 20;

// Typed reads from the dictionary; the first wrong type is kept as the error.
class Fields {
 public:
  // Keeps a reference, so the dictionary must outlive this object.
  explicit Fields(const PlistDict& dict) : dict_(dict) {}

  bool has(const char* key) const { return dict_.count(key) != 0; }
  // A missing key is no error and gives the fallback. A value of the wrong type also gives the
  // fallback, but leaves an error that parseOrThrow checks after the reading.
  float number(const char* key, float fallback = 0) {
    const auto it = dict_.find(key);
    if (it == dict_.end()) return fallback;
    // Booleans count as 0 or 1, so yCoordFlipped may be written as <true/> or as the number 1.
    if (it->second.kind == PlistValue::Kind::Number || it->second.kind == PlistValue::Kind::Boolean)
      return float(it->second.number);
    if (error_.empty()) error_ = std::string("'") + key + "' is not a number";
    return fallback;
  }
  // The first key present of two spellings.
  float number(const char* key, const char* otherSpelling) { return number(has(key) ? key : otherSpelling); }
  // Each missing channel reads as 0, so an absent colour is transparent black. Nothing is clamped
  // here; the emitter clamps after adding the variance.
  Color4 color(const char* prefix) {
    const std::string p = prefix;
    return {number((p + "Red").c_str()), number((p + "Green").c_str()), number((p + "Blue").c_str()),
            number((p + "Alpha").c_str())};
  }
  // Base64 data arrives here as well, because the property list reader stores <data> and <string>
  // alike as Text.
  std::string text(const char* key) {
    const auto it = dict_.find(key);
    if (it == dict_.end()) return {};
    if (it->second.kind == PlistValue::Kind::Text) return it->second.text;
    if (error_.empty()) error_ = std::string("'") + key + "' is not a string";
    return {};
  }
  const std::string& error() const { return error_; }

 private:
  const PlistDict& dict_;
  std::string error_;
};

// Fills the fields of both modes, since the mode is settled only in readEmission. It has to run
// before readEmission, which derives a missing emission rate from the lifespan.
void readMotion(Fields& f, ParticleConfig& c) {
  c.sourcePosition = {f.number("sourcePositionx"), f.number("sourcePositiony")};
  c.sourcePositionVariance = {f.number("sourcePositionVariancex"), f.number("sourcePositionVariancey")};
  c.lifespan = f.number("particleLifespan");
  c.lifespanVariance = f.number("particleLifespanVariance");
  c.angle = f.number("angle");
  c.angleVariance = f.number("angleVariance");
  c.speed = f.number("speed");
  c.speedVariance = f.number("speedVariance");
  c.gravity = {f.number("gravityx"), f.number("gravityy")};
  c.radialAcceleration = f.number("radialAcceleration");
  // When both spellings are present the first argument wins; when neither is, the second is looked
  // up and gives 0.
  c.radialAccelerationVariance = f.number("radialAccelVariance", "radialAccelerationVariance");
  c.tangentialAcceleration = f.number("tangentialAcceleration");
  c.tangentialAccelerationVariance = f.number("tangentialAccelerationVariance", "tangentialAccelVariance");
  c.maxRadius = f.number("maxRadius");
  c.maxRadiusVariance = f.number("maxRadiusVariance");
  c.minRadius = f.number("minRadius");
  c.minRadiusVariance = f.number("minRadiusVariance");
  c.rotatePerSecond = f.number("rotatePerSecond");
  c.rotatePerSecondVariance = f.number("rotatePerSecondVariance");
}

void readLooks(Fields& f, ParticleConfig& c) {
  c.startSize = f.number("startParticleSize");
  c.startSizeVariance = f.number("startParticleSizeVariance");
  c.finishSize = f.number("finishParticleSize");
  c.finishSizeVariance = f.number("finishParticleSizeVariance");
  c.rotationStart = f.number("rotationStart");
  c.rotationStartVariance = f.number("rotationStartVariance");
  c.rotationEnd = f.number("rotationEnd");
  c.rotationEndVariance = f.number("rotationEndVariance");
  c.startColor = f.color("startColor");
  c.startColorVariance = f.color("startColorVariance");
  c.finishColor = f.color("finishColor");
  c.finishColorVariance = f.color("finishColorVariance");
  // Missing blend keys mean the usual blend rather than ZERO/ZERO, which would draw nothing.
  c.blendSourceGl = int(f.number("blendFuncSource", 1));
  c.blendDestinationGl = int(f.number("blendFuncDestination", 771));
  c.blend = BlendFunc::fromGl(c.blendSourceGl, c.blendDestinationGl);
  // Only the factor used for drawing changes; blendSourceGl keeps the number from the file.
  if (c.blend.src == BlendFactor::SrcAlpha) c.blend.src = BlendFactor::One;
}

// The emitter counts and rates; false (with the reason) when they are unusable.
bool readEmission(Fields& f, ParticleConfig& c, std::string& error) {
  // Both are kept as floats until checked, so an emitterType of 0.5 is refused rather than
  // truncated to 0.
  const float type = f.number("emitterType");
  const float count = f.number("maxParticles");
  c.duration = f.number("duration");
  // Every negative duration is stored as -1, so -5 also means endless emission.
  if (c.duration < 0) c.duration = -1;
  c.yFlipped = f.number("yCoordFlipped") == 1;
  c.configName = f.text("configName");
  c.textureFileName = f.text("textureFileName");
  if (type != 0 && type != 1) return error = "emitterType must be 0 or 1", false;
  // Zero is accepted and gives a config whose empty() is true. The upper bound also keeps the cast
  // to int below in range; a fraction is cut off there, 12.7 becoming 12.
  if (count < 0 || count > kMaxParticles)
    return error = "maxParticles " + shortNumber(count) + " is out of range", false;
  c.mode = type == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
  c.maxParticles = int(count);
  // A rate in the file wins, with negative values raised to 0. Otherwise the rate replaces
  // particles as fast as they die: 200 particles living 4 seconds give 50 per second. Without a
  // positive life that division has no meaning, and infinity tells the emitter to fill all free
  // places at once.
  if (f.has("emissionRate")) c.emissionRate = std::max(0.0f, f.number("emissionRate"));
  else if (c.lifespan > 0) c.emissionRate = float(c.maxParticles) / c.lifespan;
  else c.emissionRate = std::numeric_limits<float>::infinity();
  return true;
}

bool isPng(const std::vector<uint8_t>& bytes) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size is tested first so that memcmp cannot read past the end of a short buffer.
  return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

// base64 → gzip → PNG; an empty image and the reason when any step fails.
Image decodeEmbedded(const std::string& text, std::string& why) {
  auto bytes = formats::decodeBase64(text);
  if (!bytes) return why = "not base64", Image();
  // Data that is already a PNG after base64 skips the gzip step, so uncompressed pictures work
  // too.
  if (!isPng(*bytes)) {
    bytes = formats::gunzip(*bytes, kMaxEmbeddedBytes);
    if (!bytes) return why = "not a whole gzip stream", Image();
  }
  if (!isPng(*bytes)) return why = "not a PNG picture", Image();
  Image image = decodePng(*bytes, &why);
  return image;
}

std::shared_ptr<const Image> loadFileTexture(const ParticleConfig& c, std::string_view plistName,
                                             const AssetPaths& assets) {
  // The texture name is relative to the property list, so it is resolved against plistName before
  // it serves as the key for remembered failures.
  const std::string name = AssetPaths::siblingName(plistName, c.textureFileName);
  // A name that failed earlier returns at once, without another read or another log line from
  // here.
  if (assets.failedBefore("particle texture", name)) return nullptr;
  const auto bytes = assets.readBytes(name);
  if (!bytes) return assets.rememberFailed("particle texture", name), nullptr;  // logged by readBytes
  std::string why;
  auto image = std::make_shared<const Image>(decodePng(*bytes, &why));
  if (image->empty()) {
    // plistName is a string_view and need not end in a zero byte, so it is printed with an
    // explicit length.
    log("PARTICLE: %.*s: texture '%s' does not decode: %s", int(plistName.size()), plistName.data(),
        c.textureFileName.c_str(), why.c_str());
    assets.rememberFailed("particle texture", name);
    return nullptr;
  }
  return image;
}

// Prefers the embedded picture; falls back to the file; logs one line when neither works.
std::shared_ptr<const Image> loadTexture(const ParticleConfig& c, const std::string& embedded,
                                         std::string_view plistName, const AssetPaths* assets) {
  // Carries the reason from the embedded attempt to the log line below, which is reached only when
  // there is no file name to try instead.
  std::string why;
  if (!embedded.empty()) {
    Image image = decodeEmbedded(embedded, why);
    if (!image.empty()) return std::make_shared<const Image>(std::move(image));
  }
  if (!c.textureFileName.empty()) return assets ? loadFileTexture(c, plistName, *assets) : nullptr;
  if (!embedded.empty())
    log("PARTICLE: %.*s: embedded texture unusable (%s) and no texture file to fall back on",
        int(plistName.size()), plistName.data(), why.c_str());
  else
    log("PARTICLE: %.*s: no texture", int(plistName.size()), plistName.data());
  return nullptr;
}

// One image shared by every config without a picture; the static is created on first use.
std::shared_ptr<const Image> emptyImage() {
  static const auto empty = std::make_shared<const Image>();
  return empty;
}

// The default maxParticles of 0 makes this config emit nothing, and the shared image keeps texture
// from being null.
std::shared_ptr<const ParticleConfig> emptyConfig() {
  auto c = std::make_shared<ParticleConfig>();
  c->texture = emptyImage();
  return c;
}

// Null when the file is unusable (logged here).
std::shared_ptr<const ParticleConfig> parseOrThrow(std::string_view xml, std::string_view plistName,
                                                   const AssetPaths* assets) {
  std::string error;
  const auto dict = formats::parsePlist(xml, error);
  auto c = std::make_shared<ParticleConfig>();
  if (dict) {
    Fields f(*dict);
    readMotion(f, *c);
    readLooks(f, *c);
    // A reason from readEmission takes precedence; a type error collected by Fields is reported
    // only when the emission values passed.
    if (readEmission(f, *c, error) && !f.error().empty()) error = f.error();
    if (error.empty()) {
      const auto texture = loadTexture(*c, f.text("textureImageData"), plistName, assets);
      // A missing picture does not refuse the file: the config keeps its numbers and gets the
      // empty image.
      c->texture = texture ? texture : emptyImage();
      return c;
    }
  }
  log("PARTICLE: %.*s: %s", int(plistName.size()), plistName.data(), error.c_str());
  return nullptr;
}

// Stops exceptions here, so that parse can answer with an empty config instead of throwing them on
// to its caller.
std::shared_ptr<const ParticleConfig> parseOrNull(std::string_view xml, std::string_view plistName,
                                                  const AssetPaths* assets) {
  try {
    return parseOrThrow(xml, plistName, assets);
  } catch (const std::exception& e) {  // only allocation failure is expected here
    log("PARTICLE: %.*s: %s", int(plistName.size()), plistName.data(), e.what());
    return nullptr;
  }
}

}  // namespace

// Unlike load, this remembers no failure for the property list itself, so the same bad text is
// parsed and logged again on each call.
std::shared_ptr<const ParticleConfig> ParticleConfig::parse(std::string_view xml, std::string_view plistName,
                                                            const AssetPaths* assets) {
  auto config = parseOrNull(xml, plistName, assets);
  return config ? config : emptyConfig();
}

std::shared_ptr<const ParticleConfig> ParticleConfig::load(const AssetPaths& assets, std::string_view plistName) {
  if (assets.failedBefore("particles", plistName)) return emptyConfig();
  std::shared_ptr<const ParticleConfig> config;
  // readBytes runs outside the try block of parseOrNull, so running out of memory while reading is
  // caught here.
  try {
    if (const auto bytes = assets.readBytes(plistName))
      config = parseOrNull(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                           plistName, &assets);
  } catch (const std::bad_alloc&) {
    log("PARTICLE: %.*s: out of memory", int(plistName.size()), plistName.data());
  }
  if (config) return config;
  // Unreadable bytes, unusable content and exhausted memory all arrive here with a null config,
  // and the next load of this name returns early.
  assets.rememberFailed("particles", plistName);
  return emptyConfig();
}

}  // namespace eng

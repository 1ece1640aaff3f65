/*
 * Turns a built-in table of effect presets into plist text and draws the particle textures that go
 * with them. A requested name is looked up in the table, or replaced by a default effect when it
 * has no entry, and the resulting settings pass field by field through a small writer that
 * collects the key/value pairs and wraps them in the XML frame. The preset table and the encoded
 * star texture are built on first use and kept for the rest of the run. Output order is simply the
 * order of the writer calls, so the sequence in the serialising function is part of the format.
 */
#include "tools/assetgen/Particles.h"

#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "engine/render/Png.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Encoding.h"

namespace assetgen {
namespace {

// Serves both as a colour and as the spread around one. The zero defaults mean that a variance
// left out of a preset adds no variation to any channel.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

// Selects which of the two texture keys end up in the plist: File gives only textureFileName,
// EmbeddedOnly gives only textureImageData, and EmbeddedAndFile gives both, as for
// starsExplosion.plist.
enum class Texture { File, EmbeddedAndFile, EmbeddedOnly };

// One effect. Times in seconds, angles in degrees (90 = up), distances in points,
// accelerations in points/s², colours 0-1. Designated initialisers name what differs.
struct Effect {
  // Not owned: the text must outlive the Effect. Table entries use string literals. Keep the order
  // of the fields when editing this struct, because designated initialisers must follow
  // declaration order and the presets would stop compiling.
  const char* name = "";
  int mode = 0;  // 0 gravity, 1 radius
  // Held as a float so that it can be written as either number type; the integer form is rounded
  // to the nearest whole number.
  float maxParticles = 50;
  float duration = 1;  // -1 = endless
  // A Var field is a spread to both sides of its base value: 0.8 with 0.2 means lifetimes from 0.6
  // to 1.0 seconds.
  float life = 0.8f, lifeVar = 0.2f;
  // Straight up with a spread of 180 to either side covers the full circle, so a preset that sets
  // neither field bursts in all directions.
  float angle = 90, angleVar = 180;
  float speed = 120, speedVar = 40;
  float gravityX = 0, gravityY = 0;
  float radialAccel = 0, tangentialAccel = 0;
  float posVarX = 6, posVarY = 6;
  float startSize = 20, startSizeVar = 6, finishSize = 4, finishSizeVar = 0;
  float rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;
  // By default particles start opaque white and end transparent white, so they fade out without
  // changing hue.
  Colour start{1, 1, 1, 1}, startVar{}, finish{1, 1, 1, 0}, finishVar{};
  int blendSource = 770, blendDestination = 1;  // additive glow by default
  // These are written whatever the mode is. explosion.plist, for example, is a gravity effect but
  // still carries a maxRadius of 120.
  float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
  Texture texture = Texture::File;
  // Zero counts as a real rate and would be written; only a negative value leaves the key out.
  // Confetti sets 75, which equals its 300 particles / 4 seconds of life.
  float emissionRate = -1;  // < 0: not written (maxParticles / life then)
  bool countAsReal = false;      // maxParticles written as <real>
  bool durationAsInteger = false;  // duration written as <integer>
  // Applies only to real values that the serialiser has not marked as required. Integer keys and
  // marked keys stay even at 0.
  bool sparse = false;           // keys at 0 left out, as some tools do
};

// Each start colour is paired with an end colour of alpha 0, so the particles fade out while their
// hue shifts.
constexpr Colour kGold{1, 0.88f, 0.35f, 1}, kGoldEnd{1, 0.6f, 0.2f, 0};
constexpr Colour kSparkle{1, 1, 0.85f, 1}, kSparkleEnd{1, 0.9f, 1, 0};

// Shared shape of the pouring effects: a narrow stream straight down (270 degrees, with negative
// gravity adding to the fall). An average particle falls 120 * 0.6 + 250 * 0.6² / 2 = 117 points
// in its life. It keeps its hue but thins to alpha 0.3 whatever alpha it started with, and shrinks
// to 60% of its size, so flour goes from 10 to 6.
Effect pour(const char* name, Colour c, float duration, float size) {
  return {.name = name, .maxParticles = 80, .duration = duration, .life = 0.6f, .lifeVar = 0.1f, .angle = 270,
          .angleVar = 5, .speed = 120, .speedVar = 20, .gravityY = -250, .posVarX = 5, .posVarY = 2,
          .startSize = size, .startSizeVar = 3, .finishSize = size * 0.6f, .start = c,
          .finish = {c.r, c.g, c.b, 0.3f}, .blendDestination = 771};
}

// The table is filled once, on the first call, and the returned reference stays valid for the rest
// of the run. The transparent comparator std::less<> lets callers search with a string_view
// without building a std::string first.
const std::map<std::string, Effect, std::less<>>& effects() {
  static const std::map<std::string, Effect, std::less<>> table = [] {
    const Effect list[] = {
        {.name = "starsExplosion.plist", .maxParticles = 80, .duration = 0.8f, .life = 0.6f, .lifeVar = 0.1f,
         .speed = 180, .speedVar = 60, .gravityY = -120, .startSize = 30, .startSizeVar = 8, .finishSize = 6,
         .rotationStartVar = 90, .rotationEnd = 180, .rotationEndVar = 90, .start = kGold,
         .startVar = {0.1f, 0.1f, 0.2f, 0}, .finish = kGoldEnd, .texture = Texture::EmbeddedAndFile},
        {.name = "littleExp.plist", .maxParticles = 30, .duration = 0.5f, .life = 0.5f, .lifeVar = 0.1f,
         .speed = 90, .speedVar = 30, .posVarX = 4, .posVarY = 4, .startSize = 16, .startSizeVar = 4,
         .finishSize = 2, .start = {1, 1, 0.7f, 1}, .finish = {1, 0.8f, 0.3f, 0}, .sparse = true},
        {.name = "explosion.plist", .maxParticles = 120, .duration = 1.0f, .life = 0.8f, .lifeVar = 0.2f,
         .speed = 220, .speedVar = 80, .gravityY = -150, .posVarX = 10, .posVarY = 10, .startSize = 32,
         .startSizeVar = 10, .finishSize = 4, .rotationStartVar = 180, .rotationEnd = 360, .start = kGold,
         .startVar = {0, 0.15f, 0.3f, 0}, .finish = kGoldEnd, .maxRadius = 120, .minRadius = 10},
        {.name = "explosion_1.plist", .maxParticles = 120, .duration = 1.0f, .life = 0.8f, .lifeVar = 0.2f,
         .speed = 200, .speedVar = 70, .gravityY = -120, .posVarX = 10, .posVarY = 10, .startSize = 30,
         .startSizeVar = 8, .finishSize = 4, .start = {1, 0.5f, 0.8f, 1}, .startVar = {0, 0.2f, 0.2f, 0},
         .finish = {0.8f, 0.3f, 1, 0}, .texture = Texture::EmbeddedOnly},
        {.name = "flowerFall_1.plist", .maxParticles = 60, .duration = 1.5f, .life = 1.5f, .lifeVar = 0.3f,
         .angle = 270, .angleVar = 40, .speed = 60, .speedVar = 20, .gravityY = -60, .posVarX = 150,
         .posVarY = 20, .startSize = 22, .startSizeVar = 6, .finishSize = 16, .rotationStartVar = 180,
         .rotationEnd = 360, .rotationEndVar = 180, .start = {1, 0.55f, 0.7f, 1}, .startVar = {0, 0.2f, 0.2f, 0},
         .finish = {1, 0.6f, 0.75f, 0}, .blendDestination = 771, .countAsReal = true},
        // A ring of sparkles turning about the face and closing in: radius mode.
        {.name = "Dressup_earing.plist", .mode = 1, .maxParticles = 60, .duration = 1.0f, .life = 0.8f,
         .lifeVar = 0.2f, .angle = 0, .angleVar = 180, .speed = 100, .gravityY = -50, .posVarX = 0, .posVarY = 0,
         .startSize = 18, .startSizeVar = 6, .finishSize = 4, .start = {1, 0.95f, 0.6f, 1}, .finish = {1, 1, 1, 0},
         .maxRadius = 70, .maxRadiusVar = 10, .minRadius = 8, .rotatePerSecond = 200, .rotatePerSecondVar = 40},
        {.name = "showerLittle.plist", .maxParticles = 120, .duration = -1, .life = 0.6f, .lifeVar = 0.1f,
         .angle = 270, .angleVar = 12, .speed = 200, .speedVar = 30, .gravityY = -300, .posVarX = 8, .posVarY = 4,
         .startSize = 10, .startSizeVar = 3, .finishSize = 6, .start = {0.6f, 0.8f, 1, 0.9f},
         .finish = {0.6f, 0.8f, 1, 0.2f}, .blendDestination = 771, .maxRadius = 100, .minRadius = 0,
         .rotatePerSecond = 30},
        {.name = "steam.plist", .maxParticles = 60, .duration = -1, .life = 1.2f, .lifeVar = 0.3f, .angle = 90,
         .angleVar = 15, .speed = 50, .speedVar = 15, .gravityY = 20, .posVarX = 6, .posVarY = 2,
         .startSize = 18, .startSizeVar = 4, .finishSize = 48, .finishSizeVar = 8, .start = {1, 1, 1, 0.55f},
         .finish = {1, 1, 1, 0}, .blendDestination = 771, .durationAsInteger = true},
        {.name = "Dressup_dress.plist", .maxParticles = 90, .duration = 1.0f, .life = 0.6f, .lifeVar = 0.2f,
         .speed = 30, .speedVar = 20, .posVarX = 90, .posVarY = 150, .startSize = 20, .startSizeVar = 6,
         .finishSize = 4, .start = kSparkle, .startVar = {0, 0.2f, 0.2f, 0}, .finish = kSparkleEnd},
        {.name = "earringparticle.plist", .mode = 1, .maxParticles = 24, .duration = 0.8f, .life = 0.5f,
         .lifeVar = 0.1f, .angleVar = 180, .posVarX = 4, .posVarY = 4, .startSize = 10, .startSizeVar = 3,
         .finishSize = 2, .start = kSparkle, .finish = kSparkleEnd, .maxRadius = 20, .maxRadiusVar = 4,
         .minRadius = 2, .rotatePerSecond = 240},
        {.name = "braclateParticle.plist", .maxParticles = 40, .duration = 0.8f, .life = 0.5f, .lifeVar = 0.15f,
         .speed = 20, .speedVar = 10, .posVarX = 40, .posVarY = 8, .startSize = 12, .startSizeVar = 4,
         .finishSize = 2, .start = kSparkle, .finish = kSparkleEnd},
        {.name = "Dressup_shoe.plist", .maxParticles = 50, .duration = 0.8f, .life = 0.5f, .lifeVar = 0.15f,
         .angleVar = 60, .speed = 40, .speedVar = 20, .posVarX = 60, .posVarY = 15, .startSize = 14,
         .startSizeVar = 4, .finishSize = 2, .start = kSparkle, .finish = kSparkleEnd},
        pour("pour_Flour.plist", {1, 1, 0.95f, 1}, 2.5f, 10),
        pour("pour_baking.plist", {0.95f, 0.95f, 1, 1}, 2.5f, 8),
        pour("pour_sugar.plist", {1, 1, 1, 1}, 2.5f, 6),
        {.name = "butter_drop.plist", .maxParticles = 20, .duration = 1.5f, .life = 0.5f, .lifeVar = 0.1f,
         .angle = 270, .angleVar = 4, .speed = 60, .speedVar = 10, .gravityY = -300, .posVarX = 6, .posVarY = 2,
         .startSize = 22, .startSizeVar = 4, .finishSize = 14, .start = {1, 0.9f, 0.4f, 1},
         .finish = {1, 0.85f, 0.35f, 0.4f}, .blendDestination = 771},
        pour("pour_milk.plist", {1, 1, 1, 0.95f}, 2.5f, 12),
        pour("pour_water.plist", {0.6f, 0.8f, 1, 0.9f}, 2.5f, 12),
        pour("pour_mixer.plist", {0.75f, 0.55f, 0.35f, 1}, 2.5f, 14),
        // Falls at least 1100 points in its life: 120-200 pt/s down plus 120 pt/s² for 3.5-4.5 s.
        {.name = "confetti.plist", .maxParticles = 300, .duration = 3, .life = 4, .lifeVar = 0.5f, .angle = 270,
         .angleVar = 20, .speed = 160, .speedVar = 40, .gravityY = -120, .posVarX = 512, .posVarY = 10,
         .startSize = 14, .startSizeVar = 4, .finishSize = 12, .finishSizeVar = 4, .rotationStartVar = 180,
         .rotationEnd = 720, .rotationEndVar = 360, .start = {0.6f, 0.6f, 0.6f, 1},
         .startVar = {0.4f, 0.4f, 0.4f, 0}, .finish = {0.6f, 0.6f, 0.6f, 0.9f}, .finishVar = {0.4f, 0.4f, 0.4f, 0},
         .blendDestination = 771, .emissionRate = 75},
    };
    std::map<std::string, Effect, std::less<>> t;
    // Keys come from the entries themselves, so a name is typed only once. emplace does not
    // overwrite: if two entries shared a name, the first would win silently. The copied name
    // pointers remain valid after the list is gone because they point at literals.
    for (const Effect& e : list) t.emplace(e.name, e);
    return t;
  }();
  return table;
}

// A white four-pointed star with a soft core, for the embedded textures.
eng::Image particleStar(int size) {
  Canvas c(size, size);
  const float s = float(size);
  // The core sits centred in the middle 60% of the picture, leaving a 20% margin on each side for
  // the points of the star.
  c.fillSoftDot({s * 0.2f, s * 0.2f, s * 0.6f, s * 0.6f}, 0.3f, {255, 255, 255, 255});
  // Two thin crossed ellipses form the points. Each starts at 0.42 and is 0.16 wide, so its axis
  // falls at 0.5, the exact centre; at size 32 an arm is about 5 pixels wide and 32 long.
  c.fillEllipse({s * 0.42f, 0, s * 0.16f, s}, {255, 255, 255, 230});
  c.fillEllipse({0, s * 0.42f, s, s * 0.16f}, {255, 255, 255, 230});
  return c.takeImage();
}

// The nesting order is the format: PNG first, then gzip, then base64, so a reader has to undo them
// in reverse. The result is cached because more than one preset embeds the same star.
std::string embeddedStar() {
  static const std::string text = base64(gzipBytes(eng::encodePng(particleStar(32))));
  return text;
}

// Appends entries in call order without sorting them or checking for repeated keys; both are up to
// the caller.
class PlistWriter {
 public:
  explicit PlistWriter(bool sparse) : sparse_(sparse) {}
  // keepZero marks keys that must be present even in a sparse plist. In littleExp.plist, for
  // example, gravityy is 0 and disappears, while finishColorAlpha is 0 and stays.
  void real(const char* key, float v, bool keepZero = false) {
    if (sparse_ && v == 0 && !keepZero) return;
    entry(key, "real", eng::shortNumber(double(v)));
  }
  // Ignores the sparse setting, so emitterType 0 and yCoordFlipped 0 are still written.
  void integer(const char* key, long v) { entry(key, "integer", std::to_string(v)); }
  void string(const char* key, const std::string& v) { entry(key, "string", v); }
  // Builds the complete document around the collected entries and leaves them unchanged.
  std::string finish() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           body_ + "</dict>\n</plist>\n";
  }

 private:
  void entry(const char* key, const char* type, const std::string& value) {
    body_ += std::string("\t<key>") + key + "</key>\n\t<" + type + ">" + value + "</" + type + ">\n";
  }
  bool sparse_;
  std::string body_;
};

// Channels run Alpha, Blue, Green, Red to keep the keys alphabetical, and the variance keys sort
// after them. The colour itself is kept even at 0, whereas zero variances may be dropped from a
// sparse plist. The temporary key strings live until each call returns, and the writer copies
// them.
void colour(PlistWriter& w, const char* prefix, const char* varPrefix, Colour c, Colour var) {
  const std::string p = prefix, v = varPrefix;
  w.real((p + "Alpha").c_str(), c.a, true);
  w.real((p + "Blue").c_str(), c.b, true);
  w.real((p + "Green").c_str(), c.g, true);
  w.real((p + "Red").c_str(), c.r, true);
  w.real((v + "Alpha").c_str(), var.a);
  w.real((v + "Blue").c_str(), var.b);
  w.real((v + "Green").c_str(), var.g);
  w.real((v + "Red").c_str(), var.r);
}

// Keys in alphabetical order, as the tools write them.
std::string write(const Effect& e) {
  PlistWriter w(e.sparse);
  w.real("angle", e.angle, true);
  w.real("angleVariance", e.angleVar);
  w.integer("blendFuncDestination", e.blendDestination);
  w.integer("blendFuncSource", e.blendSource);
  w.string("configName", labelFor(e.name));
  // Rounding suits whole durations such as the endless -1 of steam.plist; a fraction such as 0.8
  // would become 1 in this form.
  if (e.durationAsInteger)
    w.integer("duration", std::lround(e.duration));
  else
    w.real("duration", e.duration, true);
  if (e.emissionRate >= 0) w.real("emissionRate", e.emissionRate, true);
  w.integer("emitterType", e.mode);
  colour(w, "finishColor", "finishColorVariance", e.finish, e.finishVar);
  w.real("finishParticleSize", e.finishSize, true);
  w.real("finishParticleSizeVariance", e.finishSizeVar);
  w.real("gravityx", e.gravityX);
  w.real("gravityy", e.gravityY);
  if (e.countAsReal)
    w.real("maxParticles", e.maxParticles, true);
  else
    w.integer("maxParticles", std::lround(e.maxParticles));
  w.real("maxRadius", e.maxRadius);
  w.real("maxRadiusVariance", e.maxRadiusVar);
  w.real("minRadius", e.minRadius);
  // Some keys, like this one, have no field in Effect and are fixed at 0. They still appear in
  // ordinary plists and are left out only of sparse ones.
  w.real("minRadiusVariance", 0);
  w.real("particleLifespan", e.life, true);
  w.real("particleLifespanVariance", e.lifeVar);
  w.real("radialAccelVariance", 0);
  w.real("radialAcceleration", e.radialAccel);
  w.real("rotatePerSecond", e.rotatePerSecond);
  w.real("rotatePerSecondVariance", e.rotatePerSecondVar);
  w.real("rotationEnd", e.rotationEnd);
  w.real("rotationEndVariance", e.rotationEndVar);
  w.real("rotationStart", e.rotationStart);
  w.real("rotationStartVariance", e.rotationStartVar);
  w.real("sourcePositionVariancex", e.posVarX);
  w.real("sourcePositionVariancey", e.posVarY);
  w.real("sourcePositionx", 0);
  w.real("sourcePositiony", 0);
  w.real("speed", e.speed);
  w.real("speedVariance", e.speedVar);
  colour(w, "startColor", "startColorVariance", e.start, e.startVar);
  w.real("startParticleSize", e.startSize, true);
  w.real("startParticleSizeVariance", e.startSizeVar);
  w.real("tangentialAccelVariance", 0);
  w.real("tangentialAcceleration", e.tangentialAccel);
  if (e.texture != Texture::EmbeddedOnly) w.string("textureFileName", kParticleTextureFile);
  if (e.texture != Texture::File) w.string("textureImageData", embeddedStar());
  w.integer("yCoordFlipped", 0);
  return w.finish();
}

}  // namespace

// Spans the whole square, so the dot is as wide as the picture, unlike the smaller core of the
// embedded star.
eng::Image particleDot(int size) {
  Canvas c(size, size);
  c.fillSoftDot({0, 0, float(size), float(size)}, 0.35f, {255, 255, 255, 255});
  return c.takeImage();
}

// The name must match a table key exactly, including case and the .plist ending. A miss still
// yields a usable plist, so callers who care must check known, which is set on both paths and may
// be null.
std::string particlePlist(std::string_view name, bool* known) {
  const auto& table = effects();
  const auto it = table.find(name);
  if (known) *known = it != table.end();
  if (it != table.end()) return write(it->second);
  Effect generic;
  // A string_view need not end in a null character, so this copy supplies one. It must stay alive
  // until write returns, because generic.name points into it and configName is derived from it.
  const std::string n(name);
  generic.name = n.c_str();
  return write(generic);
}

}  // namespace assetgen

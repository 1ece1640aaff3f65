// Particle effects, skeletons and render textures as scene nodes: what the levels rely on.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/formats/ParticleConfig.h"
#include "engine/formats/ParticleEmitter.h"
#include "engine/render/Png.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TraceWriter.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderContext.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Emission lasts 0.2 s and each particle lives 0.5 s, so the effect is over after about 0.7 s. The
// tests' run times are chosen around these two numbers.
constexpr const char* kBurst = R"(<?xml version="1.0"?><plist version="1.0"><dict>
  <key>emitterType</key><integer>0</integer>
  <key>maxParticles</key><integer>20</integer>
  <key>duration</key><real>0.2</real>
  <key>particleLifespan</key><real>0.5</real>
  <key>speed</key><real>100</real>
  <key>angle</key><real>90</real>
  <key>startParticleSize</key><real>8</real>
  <key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorRed</key><real>1</real><key>finishColorAlpha</key><real>1</real>
  <key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key><integer>771</integer>
</dict></plist>)";

// The texture is set on a copy, which leaves the parsed config as it was. Opaque white lets the
// particle colour through unchanged, so the burst draws red.
std::shared_ptr<const ParticleConfig> burstWithTexture() {
  auto config = ParticleConfig::parse(kBurst, "burst.plist", nullptr);
  auto withTexture = std::make_shared<ParticleConfig>(*config);
  withTexture->texture = std::make_shared<Image>(4, 4, packPixel(255, 255, 255, 255));
  return withTexture;
}

// The director takes ownership of the scene, so the raw pointer is fetched before the move and is
// valid only while the director keeps that scene.
struct SceneFixture {
  Director director{{64, 64}};
  Scene* scene;
  SceneFixture() {
    auto s = Scene::create("Test", {64, 64});
    scene = s.get();
    director.runWithScene(std::move(s));
  }
  // Time advances in whole ticks of 1/60 s. Adding 0.5 rounds to the nearest count, so a product
  // that lands just below a whole number doesn't lose a tick; 0.15 s gives 9.
  void run(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) director.tick(1.0 / 60);
  }
};

}  // namespace

TEST(ParticleSystemNode, BurstRunsThenRemovesItself) {
  SceneFixture f;
  Random random(3);
  auto* effect = f.scene->addChild(std::make_unique<ParticleSystem>(burstWithTexture(), random));
  effect->setPosition(32, 10);
  f.run(0.1);
  ASSERT_GT(effect->particleCount(), 0u);
  // Particles fly up at 100 points/s from the node's origin: they draw above it.
  Image frame(64, 64);
  f.director.render(frame);
  bool redAbove = false;
  // Image rows count downwards, so the node at y 10 lies at row 64 - 10 = 54 and the rows before
  // it are above the node.
  for (int y = 0; y < 54; ++y) redAbove = redAbove || pixelR(frame.at(32, y)) > 200;
  EXPECT_TRUE(redAbove);
  // Together with the first 0.1 s this makes 0.9 s, past the 0.7 s the effect needs. The scene
  // owned the node, so `effect` must not be used after this.
  f.run(0.2 + 0.5 + 0.1);
  EXPECT_EQ(f.scene->getChildrenCount(), 0u) << "duration over and the last particle dead";
}

TEST(ParticleSystemNode, SameSeedSameParticles) {
  // Each call builds its own director, scene and generator, so two runs share nothing but the
  // seed. The positions are compared exactly, without a tolerance.
  auto positions = [](uint64_t seed) {
    SceneFixture f;
    Random random(seed);
    auto* effect = f.scene->addChild(std::make_unique<ParticleSystem>(burstWithTexture(), random));
    // Stops before the emission ends and before the first particle can die, so the list holds each
    // particle emitted so far.
    f.run(0.15);
    std::vector<float> xs;
    for (const auto& p : effect->emitter().particles()) xs.push_back(p.position.x);
    return xs;
  };
  EXPECT_EQ(positions(7), positions(7));
}

TEST(RenderTextureNode, StampWithEraseFactorsCutsTheBrushAlphaIntoThePaint) {
  RenderTexture paint(8, 8);
  paint.clear({0, 0, 1, 1});  // opaque blue
  auto brush = Sprite::create(std::make_shared<Texture>(Texture{"brush", Image(2, 2, packPixel(0, 0, 0, 128))}));
  // Zero drops the brush's own colour, and the other factor scales the paint by 1 - 128/255.
  // Opaque alpha 255 therefore becomes 127 under the brush, while pixels outside it keep 255.
  brush->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
  brush->setPosition(4, 4);  // covers pixels 3..4 in both axes
  paint.drawNode(*brush);
  EXPECT_EQ(pixelA(paint.image().at(3, 3)), 127);
  EXPECT_EQ(pixelA(paint.image().at(0, 0)), 255);
  EXPECT_EQ(pixelR(paint.image().at(3, 3)), 0);
}

TEST(RenderTextureNode, CaptureOfALayerReadsBackWithTheSamePixels) {
  SceneFixture f;
  auto* layer = f.scene->addChild(std::make_unique<Layer>(Size{64, 64}));
  auto sprite = Sprite::create(std::make_shared<Texture>(Texture{"tile", Image(10, 6, packPixel(40, 80, 120, 200))}));
  sprite->setPosition(20, 30);
  sprite->setRotation(30);
  layer->addChild(std::move(sprite));
  RenderTexture capture(64, 64);
  capture.drawNode(*layer);
  const auto path = (std::filesystem::temp_directory_path() / "tarnwick-capture-test.png").string();
  ASSERT_TRUE(capture.saveToFile(path));
  // readBytes takes a name relative to its root, so the temporary folder is made the root here.
  const auto bytes = AssetPaths(std::filesystem::temp_directory_path().string()).readBytes("tarnwick-capture-test.png");
  ASSERT_TRUE(bytes);
  const Image back = decodePng(*bytes);
  // Removed before the next assertion, which would leave the test early on failure and the file
  // behind.
  std::filesystem::remove(path);
  ASSERT_EQ(back.width, 64);
  // Straight-alpha storage rounds premultiplied colours slightly; alpha is exact.
  int worst = 0;
  // Alpha is checked pixel by pixel; for colour only the largest difference is kept, so a rounding
  // problem shows up as one failure and not thousands.
  for (size_t i = 0; i < back.pixels.size(); ++i) {
    const Pixel a = back.pixels[i], b = capture.image().pixels[i];
    EXPECT_EQ(pixelA(a), pixelA(b));
    worst = std::max({worst, std::abs(pixelR(a) - pixelR(b)), std::abs(pixelG(a) - pixelG(b)),
                      std::abs(pixelB(a) - pixelB(b))});
  }
  EXPECT_LE(worst, 1);
}

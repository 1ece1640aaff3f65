// A pack made to hurt: pictures that promise gigabytes, atlases that name one picture many
// times, skeletons far bigger than any real one, files that fail on every use. Each is
// refused or bounded with one log line, and the memory cases run under a memory budget.

#include <gtest/gtest.h>

#include "engine/base/AssetPaths.h"
#include "engine/formats/ParticleConfig.h"
#include "engine/formats/SkeletonData.h"
#include "engine/formats/TextureAtlas.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "tests/engine/base/MemoryLimit.h"
#include "tests/engine/base/TestSupport.h"
#include "tests/engine/render/PngFixtures.h"

using namespace eng;
using engtest::CapturedTrace;
using engtest::TempDir;

namespace {

class HostilePack : public ::testing::Test {
 protected:
  TempDir dir;
  AssetPaths assets{dir.path()};
  CapturedTrace trace;
};


std::string atlasNaming(const std::string& page, int pages) {
  std::string text;
  for (int i = 0; i < pages; ++i) text += page + "\nregion" + std::to_string(i) + "\n  bounds: 0,0,8,8\n\n";
  return text;
}

}  // namespace

// 16384 × 16384 in 32 KB (or a 69-byte header alone) would be a gigabyte decoded.
TEST_F(HostilePack, AHugePictureIsRefusedFromItsHeaderWithinAFewMegabytes) {
  const std::string cases[] = {engtest::blackPng(16384, 16384), engtest::forgedPng(16384, 16384),
                               engtest::forgedPng(4096, 4096)};
  for (const std::string& png : cases) {
    engtest::writeFile(dir.file("big.png"), png);
    EXPECT_TRUE(engtest::withinMemory(48, [&] {
      TextureCache textures(assets);
      return textures.get("big.png") == nullptr && textures.get("big.png") == nullptr;
    })) << png.size() << " bytes";
  }
  TextureCache textures(assets);
  engtest::writeFile(dir.file("big.png"), cases[0]);
  EXPECT_EQ(textures.get("big.png"), nullptr);
  ASSERT_EQ(trace.logs().size(), 1u);
  EXPECT_NE(trace.logs()[0].find("16384x16384"), std::string::npos) << trace.logs()[0];
  EXPECT_NE(trace.logs()[0].find("big.png"), std::string::npos) << trace.logs()[0];
}

TEST_F(HostilePack, AnAtlasNamingOnePictureOnManyPagesDecodesItOnce) {
  engtest::writeFile(dir.file("page.png"), engtest::blackPng(2048, 2048));
  engtest::writeFile(dir.file("many.atlas"), atlasNaming("page.png", 8));
  EXPECT_TRUE(engtest::withinMemory(100, [&] {
    const auto atlas = TextureAtlas::load(assets, "many.atlas");
    return atlas->pages().size() == 8 && atlas->pages()[0].texture->image().width == 2048;
  }));
  const auto atlas = TextureAtlas::load(assets, "many.atlas");
  for (const AtlasPage& page : atlas->pages()) EXPECT_EQ(page.texture, atlas->pages()[0].texture);

  engtest::writeFile(dir.file("huge.png"), engtest::blackPng(16384, 16384));
  engtest::writeFile(dir.file("huge.atlas"), atlasNaming("huge.png", 3));
  EXPECT_TRUE(engtest::withinMemory(48, [&] {
    const auto huge = TextureAtlas::load(assets, "huge.atlas");
    return huge->pages().size() == 3 && huge->pages()[2].texture->image().empty();
  }));
}

// A real skeleton has tens of bones; these counts are refused at once with one log line.
TEST_F(HostilePack, SkeletonsBeyondTheCapsAreRefusedWithOneLine) {
  auto bones = [](int n) {
    std::string json = R"({"bones": [{"name": "root"})";
    for (int i = 1; i < n; ++i) json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "root"})";
    return json;
  };
  auto slots = [](int n) {
    std::string json = R"(, "slots": [)";
    for (int i = 0; i < n; ++i) json += (i ? ", " : "") + std::string(R"({"name": "s)") + std::to_string(i) + R"(", "bone": "root"})";
    return json + "]";
  };
  const std::string cases[] = {bones(100001) + "]}", bones(1) + "]" + slots(50000) + "}"};
  for (const std::string& json : cases) {
    CapturedTrace local;
    const auto skeleton = SkeletonData::parse(json, nullptr, 1, "big.json");
    EXPECT_TRUE(skeleton->empty());
    ASSERT_EQ(local.logs().size(), 1u);
    EXPECT_NE(local.logs()[0].find("more than"), std::string::npos) << local.logs()[0];
  }
  // Just within the caps it loads, and every name resolves.
  const auto big = SkeletonData::parse(bones(2000) + "]" + slots(2000) + "}", nullptr, 1, "within.json");
  ASSERT_EQ(big->bones.size(), 2000u);
  EXPECT_EQ(big->slots[1999].bone, 0);
}

// A malformed file is read and logged on its first use only, however often it is asked for.
TEST_F(HostilePack, AFileThatFailedIsNotReadOrLoggedAgain) {
  engtest::writeFile(dir.file("bad.json"), "{ not json");
  engtest::writeFile(dir.file("bad.atlas"), "page.png\nsize: x\n");
  engtest::writeFile(dir.file("bad.plist"), "<plist><dict><key>maxParticles</key>");
  engtest::writeFile(dir.file("bad.png"), "not a picture");
  TextureCache textures(assets);
  for (int use = 0; use < 3; ++use) {
    EXPECT_TRUE(SkeletonData::load(assets, "bad.json", "bad.atlas")->empty());
    EXPECT_EQ(ParticleConfig::load(assets, "bad.plist")->maxParticles, 0);
    EXPECT_EQ(textures.get("bad.png"), nullptr);
    textures.purgeUnused();
  }
  EXPECT_EQ(trace.logs().size(), 4u) << ::testing::PrintToString(trace.logs());
  // Not read again: mending the file mid-run changes nothing until the next launch.
  engtest::writeFile(dir.file("bad.json"), R"({"bones": [{"name": "root"}]})");
  EXPECT_TRUE(SkeletonData::load(assets, "bad.json", "bad.atlas")->empty());
}

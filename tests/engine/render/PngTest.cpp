/*
 * Checks the PNG encoder, decoder, probe and file writer against pictures held in memory. Pixels
 * are premultiplied on the engine's side and straight in the file, so the tests cover both the
 * round trip and the stored values. A small sample picture feeds the round trip, damage, probe and
 * file tests. Files in other formats come straight from libpng, so the decoder also meets input
 * that the encoder did not produce.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/Png.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;

namespace {

// A 3x2 picture with opaque, half-transparent and fully transparent pixels (premultiplied).
Image samplePicture() {
  // Each colour channel stays at or below its alpha, as premultiplied pixels require. The sides
  // differ, so swapped dimensions would show.
  Image img(3, 2);
  img.at(0, 0) = packPixel(255, 0, 0, 255);
  img.at(1, 0) = packPixel(0, 128, 0, 128);
  img.at(2, 0) = packPixel(10, 20, 30, 40);
  img.at(0, 1) = packPixel(0, 0, 0, 0);
  img.at(1, 1) = packPixel(1, 2, 3, 255);
  img.at(2, 1) = packPixel(100, 50, 0, 200);
  return img;
}

// Writes a PNG of any libpng "simplified" format so that the decoder sees other colour
// types and bit depths than the ones we write ourselves.
std::vector<uint8_t> pngOfFormat(png_uint_32 format, const void* pixels, int w, int h,
                                 const void* colormap = nullptr, int colors = 0) {
  // libpng wants the descriptor zeroed, its opaque pointer above all, before the version is set.
  png_image desc{};
  desc.version = PNG_IMAGE_VERSION;
  desc.width = png_uint_32(w);
  desc.height = png_uint_32(h);
  desc.format = format;
  desc.colormap_entries = png_uint_32(colors);
  png_alloc_size_t size = 0;
  // The first call only measures, the second writes and sets size to the bytes used. A row stride
  // of 0 means tightly packed rows. EXPECT is used because ASSERT cannot return from a function
  // that yields a value.
  EXPECT_TRUE(png_image_write_get_memory_size(desc, size, 0, pixels, 0, colormap));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&desc, out.data(), &size, 0, pixels, 0, colormap));
  out.resize(size);
  return out;
}

}  // namespace

TEST(Png, RoundTripKeepsPremultipliedPixels) {
  const Image img = samplePicture();
  std::string error;
  const Image back = decodePng(encodePng(img), &error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, img.pixels);
}

TEST(Png, EncodesStraightAndDecodesPremultiplied) {
  // 64 * 255 / 128 is 127.5 and 32 * 255 / 128 is 63.75, hence 128 and 64 below.
  Image img(1, 1, packPixel(64, 32, 0, 128));  // straight: about (128, 64, 0, 128)
  const std::vector<uint8_t> bytes = encodePng(img);
  png_image desc{};
  desc.version = PNG_IMAGE_VERSION;
  // Read back with libpng instead of decodePng, so that matching mistakes in encoder and decoder
  // cannot cancel out.
  ASSERT_TRUE(png_image_begin_read_from_memory(&desc, bytes.data(), bytes.size()));
  desc.format = PNG_FORMAT_RGBA;
  uint8_t straight[4];
  ASSERT_TRUE(png_image_finish_read(&desc, nullptr, straight, 0, nullptr));
  EXPECT_EQ(straight[0], 128);
  EXPECT_EQ(straight[1], 64);
  EXPECT_EQ(straight[2], 0);
  EXPECT_EQ(straight[3], 128);
}

// Rounding to nearest makes this possible: the straight value is off by at most 0.5, and
// multiplying by a / 255 never enlarges that. For instance 10 at alpha 40 is stored as 64 (63.75)
// and comes back as 10 (10.04).
TEST(Png, PremultiplyRoundTripIsExactForEveryValue) {
  // Every premultiplied value must survive encode + decode, or saved photos drift.
  Image img(256, 256);
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c) {
      // The row is the alpha and the column the colour, capped so that no channel exceeds alpha:
      // column 200 in row 100 holds 100.
      const int v = std::min(c, a);
      img.at(c, a) = packPixel(uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(a));
    }
  Image expected = img;
  for (Pixel& p : expected.pixels)
    if (pixelA(p) == 0) p = 0;
  EXPECT_EQ(decodePng(encodePng(img)).pixels, expected.pixels);
}

TEST(Png, DecodesOtherColourTypesToRgba) {
  const uint8_t gray[2] = {0, 200};
  const uint8_t grayAlpha[4] = {200, 255, 200, 0};
  // 0x8080 is 128 * 257, so the expected 128 is plain scaling to 8 bits; a linear to sRGB
  // conversion would give about 188.
  const uint16_t rgba16[4] = {0xffff, 0x8080, 0, 0xffff};
  // Indices run against palette order, so the half-transparent red entry comes first,
  // premultiplied from 255 to 128.
  const uint8_t indices[2] = {1, 0};
  const uint8_t palette[8] = {0, 0, 255, 255, 255, 0, 0, 128};  // RGBA entries
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width;
    std::vector<Pixel> expected;
  };
  const Case cases[] = {
      {"gray8", pngOfFormat(PNG_FORMAT_GRAY, gray, 2, 1), 2,
       {packPixel(0, 0, 0, 255), packPixel(200, 200, 200, 255)}},
      {"gray+alpha", pngOfFormat(PNG_FORMAT_GA, grayAlpha, 2, 1), 2,
       {packPixel(200, 200, 200, 255), 0}},
      {"rgba16", pngOfFormat(PNG_FORMAT_LINEAR_RGB_ALPHA, rgba16, 1, 1), 1,
       {packPixel(255, 128, 0, 255)}},
      {"palette+tRNS", pngOfFormat(PNG_FORMAT_RGBA_COLORMAP, indices, 2, 1, palette, 2), 2,
       {packPixel(128, 0, 0, 128), packPixel(0, 0, 255, 255)}},
  };
  for (const Case& c : cases) {
    std::string error;
    const Image img = decodePng(c.bytes, &error);
    EXPECT_EQ(error, "") << c.name;
    EXPECT_EQ(img.width, c.width) << c.name;
    EXPECT_EQ(img.pixels, c.expected) << c.name;
  }
}

TEST(Png, BadBytesGiveEmptyPictureAndReason) {
  const std::vector<uint8_t> good = encodePng(samplePicture());
  std::vector<uint8_t> corrupt = good;
  // The signature (8 bytes) and IHDR chunk (25) stay intact, as does the 12-byte IEND, so the
  // damage lies beyond a readable header.
  for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The cut at 20 bytes falls inside IHDR, after the width and before the height. Dropping 30
  // bytes removes IEND and 18 bytes before it.
  const Case cases[] = {
      {"empty", {}},
      {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 30)},
      {"corrupt data", corrupt},
  };
  for (const Case& c : cases) {
    // Fresh for each case, or a reason left by an earlier one would satisfy the check.
    std::string error;
    const Image img = decodePng(c.bytes, &error);
    EXPECT_TRUE(img.empty()) << c.name;
    EXPECT_TRUE(img.pixels.empty()) << c.name;
    EXPECT_NE(error, "") << c.name;
  }
}

// The probe must say yes only where a full decode succeeds, so that a damaged picture is
// still found (and logged) when it is loaded; a no merely sends the picture to a full decode.
TEST(Png, ProbeAcceptsOnlyPicturesWhoseChunksAreWhole) {
  const std::vector<uint8_t> good = encodePng(samplePicture());
  // An IEND chunk has no data: 4 bytes each of length, type and checksum.
  const size_t iend = good.size() - 12;
  std::vector<uint8_t> flipped = good;
  // The 4 bytes before iend are the checksum, so this is the last data byte but one.
  flipped[iend - 6] ^= 0x01;  // inside the IDAT data: its checksum no longer fits
  std::vector<uint8_t> textAfter(good.begin(), good.begin() + long(iend));
  engtest::appendPngChunk(textAfter, "tEXt", {'a', 0, 'b'});
  textAfter.insert(textAfter.end(), good.begin() + long(iend), good.end());
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"whole", good, true},
      {"not a PNG", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, false},
      {"no IEND", std::vector<uint8_t>(good.begin(), good.begin() + long(iend)), false},
      {"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 30), false},
      {"IDAT checksum wrong", flipped, false},
      {"a chunk after the pixels", textAfter, false},
      {"bytes after IEND", trailing, false},
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(probePng(c.bytes.data(), c.bytes.size(), &width, &height), c.accepted) << c.name;
    if (c.accepted) EXPECT_EQ(std::pair(width, height), std::pair(3, 2)) << c.name;
    // Refused files are not decoded here, since a refusal does not promise that decoding fails.
    if (c.accepted) EXPECT_FALSE(decodePng(c.bytes).empty()) << c.name;
  }
}

TEST(Png, WritePngCreatesReadableFileAndReportsBadPath) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "tarnwick_png_test.png").string();
  std::string error;
  ASSERT_TRUE(writePng(path, samplePicture(), &error)) << error;
  std::ifstream in(path, std::ios::binary);
  // The empty braces make the end-of-stream iterator, so the whole file is read.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(decodePng(bytes).pixels, samplePicture().pixels);
  std::remove(path.c_str());

  // The parent directory does not exist, so the file cannot be created.
  EXPECT_FALSE(writePng("/nonexistent-dir/x.png", samplePicture(), &error));
  EXPECT_NE(error, "");
}

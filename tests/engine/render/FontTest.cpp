/*
 * Checks loading a font from bytes and rendering text to pictures. The font is the file named by
 * the TARNWICK_TEST_FONT macro. Expected values are mostly relations, such as sizes derived from
 * lineHeight, broad ranges or equality between two renders, and not stored pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/render/Font.h"

using namespace eng;

namespace {

// A file that can't be opened gives an empty vector, which Font::fromBytes refuses, so a wrong
// path shows up as a failure in SetUp.
std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FontTest : public ::testing::Test {
 protected:
  // The assertion sits in SetUp and not in a constructor because it needs to return early; a fatal
  // failure here also keeps the test body from running with a null font.
  void SetUp() override {
    std::string error;
    font = Font::fromBytes(readFile(TARNWICK_TEST_FONT), &error);
    ASSERT_NE(font, nullptr) << error;
  }
  std::shared_ptr<Font> font;
};

// The leftmost and rightmost columns with any coverage in rows [y0, y1).
std::pair<int, int> inkColumns(const Image& img, int y0, int y1) {
  // Without any ink these values come back unchanged, with lo greater than hi, which the caller
  // checks before using them.
  int lo = img.width, hi = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.width; ++x)
      if (pixelA(img.at(x, y))) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

}  // namespace

TEST_F(FontTest, RendersWhiteCoverageOfTheTextBlockSize) {
  const Image img = font->render("Hello, world", 20);
  ASSERT_FALSE(img.empty());
  const float lh = font->lineHeight(20);
  EXPECT_GT(lh, 20);  // ascender − descender + gap exceeds the em
  EXPECT_LT(lh, 30);
  EXPECT_EQ(img.height, int(std::ceil(lh)));
  EXPECT_GT(img.width, 80);
  int covered = 0;
  for (Pixel p : img.pixels) {
    // The picture is premultiplied white, so each colour channel equals the coverage held in
    // alpha.
    EXPECT_TRUE(pixelR(p) == pixelA(p) && pixelG(p) == pixelA(p) && pixelB(p) == pixelA(p));
    covered += pixelA(p) == 255;
  }
  EXPECT_GT(covered, 50);
}

TEST_F(FontTest, LinesStackAtLineHeightAndAlign) {
  const float lh = font->lineHeight(16);
  struct Case {
    TextAlign align;
    bool shortLineAtLeft, shortLineAtRight;
  };
  const Case cases[] = {{TextAlign::Left, true, false},
                        {TextAlign::Center, false, false},
                        {TextAlign::Right, false, true}};
  for (const Case& c : cases) {
    // The wide second line sets the picture's width, which leaves the narrow "i" room to show its
    // alignment.
    const Image img = font->render("i\nWWWWWW", 16, c.align);
    // The total is rounded up once, not per line: a line height of 18.4 would give 37 rows, not
    // 38.
    ASSERT_EQ(img.height, int(std::ceil(2 * lh)));
    // Rounding down keeps rows shared with the second line out of the measurement.
    const auto [lo, hi] = inkColumns(img, 0, int(lh));
    ASSERT_LE(lo, hi) << "first line has ink";
    EXPECT_EQ(lo < img.width / 4, c.shortLineAtLeft) << int(c.align);
    EXPECT_EQ(hi > img.width * 3 / 4, c.shortLineAtRight) << int(c.align);
    if (c.align == TextAlign::Center) {
      EXPECT_NEAR((lo + hi) / 2.0, img.width / 2.0, 3);
    }
  }
}

TEST_F(FontTest, RenderingAgainAtAnotherSizeAndBackGivesTheSamePictures) {
  const Image small = font->render("Tarnwick", 12), large = font->render("Tarnwick", 30);
  EXPECT_GT(large.width, 2 * small.width);
  // The same font object has rendered at 30 in between, so any state left over from that size
  // would show up as differing pixels.
  EXPECT_EQ(font->render("Tarnwick", 12).pixels, small.pixels);
  EXPECT_EQ(font->render("Tarnwick", 30).pixels, large.pixels);
}

TEST_F(FontTest, EmptyTextAndBadSizesGiveEmptyPictures) {
  EXPECT_TRUE(font->render("", 20).empty());
  EXPECT_TRUE(font->render("abc", 0).empty());
  EXPECT_TRUE(font->render("abc", -3).empty());
  // Each ordered comparison with NaN is false, so a check for size <= 0 alone would let it
  // through.
  EXPECT_TRUE(font->render("abc", std::nanf("")).empty());
}

TEST_F(FontTest, MalformedUtf8StillRenders) {
  // Three kinds of damage: 0xff, which never occurs in UTF-8, a lead byte followed by "(" instead
  // of a continuation byte, and a three-byte sequence cut off by the end of the text.
  const Image img = font->render("a\xff\xc3(\xe2\x82", 20);
  EXPECT_FALSE(img.empty());
}

TEST(Font, UnreadableBytesGiveNullAndReason) {
  // No bytes at all, a short text, and a block long enough to hold a header but filled with zeros.
  const std::vector<std::vector<uint8_t>> inputs = {
      {}, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, std::vector<uint8_t>(4096, 0)};
  for (const auto& bytes : inputs) {
    std::string error;
    EXPECT_EQ(Font::fromBytes(bytes, &error), nullptr);
    EXPECT_NE(error, "");
  }
  // A cut-off file is refused or, if FreeType accepts the header, renders without crashing.
  std::vector<uint8_t> cut = readFile(TARNWICK_TEST_FONT);
  cut.resize(cut.size() / 3);
  if (auto font = Font::fromBytes(cut)) font->render("Hello", 20);
}

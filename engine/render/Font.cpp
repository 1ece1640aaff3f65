/*
 * Turns UTF-8 text into a coverage picture in two passes: the first splits the text and lays out
 * each line to learn its width, the second blits the glyphs once the picture's size is known. Both
 * passes take glyphs from a per-font cache keyed by the size last set, so the size has to be set
 * before layout. Rendering is const yet changes that cache and the FreeType face, so one font must
 * not render on two threads at once.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Log.h"

namespace eng {
namespace {

// FreeType's own message table, built from its error list (its lookup function is not
// compiled into every distribution's build).
#undef FTERRORS_H_
// With its guard undefined, the error header expands again through these macros into the rows of
// the table; the closing row has a null message, which the lookup skips.
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
struct FtErrorName {
  int code;
  const char* message;
};
const FtErrorName kFtErrors[] =
#include FT_ERRORS_H

std::string ftErrorText(FT_Error error) {
  for (const FtErrorName& e : kFtErrors)
    if (e.message && e.code == error) return e.message;
  return formatString("FreeType error %d", int(error));
}

// Decodes one code point from UTF-8, advancing `i`; malformed bytes give U+FFFD.
char32_t nextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return uint8_t(s[k]); };
  const uint8_t b0 = byte(i++);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xe0) == 0xc0) { extra = 1; cp = b0 & 0x1f; }
  else if ((b0 & 0xf0) == 0xe0) { extra = 2; cp = b0 & 0x0f; }
  else if ((b0 & 0xf8) == 0xf0) { extra = 3; cp = b0 & 0x07; }
  else return 0xfffd;
  // E2 82 AC starts with cp = 2, then gives 2 << 6 | 2 = 130 and 130 << 6 | 0x2c = 0x20AC. A byte
  // that is not a continuation is left unread, so the next call starts on it.
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xc0) != 0x80) return 0xfffd;
    cp = cp << 6 | (byte(i++) & 0x3f);
  }
  return cp > 0x10ffff ? 0xfffd : cp;
}

// The views point into `text`. There is always at least one line, and a trailing '\n' adds an
// empty last one, so "a\n" counts as two.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

struct Font::Impl {
  std::vector<uint8_t> bytes;  // FreeType reads the face from here for the face's lifetime
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  // A hinted glyph costs tens of thousands of instructions to load, and a label changing its
  // text every frame loads the same few again and again: each is loaded once per size.
  struct Glyph {
    bool advanced = false, rendered = false;  // whether each FreeType load succeeded
    FT_Pos advance = 0;                       // 26.6 pixels
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> coverage;  // width × rows, top row first
  };
  static constexpr size_t kMaxCachedGlyphs = 4096;
  mutable FT_F26Dot6 size26 = 0;  // the size glyphs are loaded at now
  mutable std::map<std::pair<FT_F26Dot6, FT_UInt>, Glyph> glyphs;

  // The face goes first because closing the library also destroys the faces it still owns; `bytes`
  // outlives both, as members are destroyed after this body.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // At 72 dpi a point equals a pixel, so 12.5 pixels becomes 800 in 26.6 units. `size26` changes
  // only on success, keeping the cache key in step with the face.
  bool setSize(float pixelSize) const {
    const FT_F26Dot6 size = FT_F26Dot6(std::lround(pixelSize * 64));
    if (size <= 0 || FT_Set_Char_Size(face, 0, size, 72, 72) != 0) return false;
    size26 = size;
    return true;
  }

  // The reference lasts only until the next call, which may empty a full cache. A glyph that
  // failed to load is cached as well and not tried again.
  const Glyph& glyph(FT_UInt index) const {
    const auto key = std::make_pair(size26, index);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    if (glyphs.size() >= kMaxCachedGlyphs) glyphs.clear();
    Glyph g;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) g.advanced = true, g.advance = face->glyph->advance.x;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
      g.rendered = true;
      copyBitmap(face->glyph, g);
    }
    return glyphs.emplace(key, std::move(g)).first->second;
  }

  static void copyBitmap(const FT_GlyphSlot slot, Glyph& g) {
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    // Starting from zero leaves a bitmap in any mode other than grey or mono fully transparent.
    // Rows are stored without the padding that `pitch` may include.
    g.coverage.assign(size_t(g.width) * size_t(g.rows), 0);
    for (unsigned row = 0; row < bm.rows; ++row) {
      const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
      uint8_t* out = g.coverage.data() + size_t(row) * bm.width;
      for (unsigned col = 0; col < bm.width; ++col) {
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) out[col] = src[col];
        else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
          out[col] = (src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0;
      }
    }
  }

  // One glyph of a laid-out line: its index and its pen position in 26.6 pixels.
  struct Placed {
    FT_UInt glyph;
    FT_Pos penX;
  };

  // Lays out one line at the current size; returns the advance width in 26.6 pixels.
  FT_Pos layoutLine(std::string_view line, std::vector<Placed>& out) const {
    out.clear();
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    const bool kerning = FT_HAS_KERNING(face);
    for (size_t i = 0; i < line.size();) {
      const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(nextCodePoint(line, i)));
      // Index 0 is the missing glyph and also marks the start of a line, so neither is kerned. The
      // shift comes before the glyph is placed, since it moves this glyph and all after it.
      if (kerning && previous && glyph) {
        FT_Vector delta{};
        if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &delta) == 0)
          pen += delta.x;
      }
      out.push_back({glyph, pen});
      if (const Glyph& g = this->glyph(glyph); g.advanced) pen += g.advance;
      previous = glyph;
    }
    return pen;
  }

  // Draws a glyph's coverage with its origin at (x, baseline), clipped.
  static void blitGlyph(Image& img, const Glyph& g, int x, int baseline) {
    // `top` counts upwards from the baseline while y runs down, hence the subtraction.
    const int left = x + g.left;
    const int top = baseline - g.top;
    for (int row = 0; row < g.rows; ++row) {
      const int y = top + row;
      if (y < 0 || y >= img.height) continue;
      const uint8_t* src = g.coverage.data() + size_t(row) * size_t(g.width);
      for (int col = 0; col < g.width; ++col) {
        const int px = left + col;
        if (px < 0 || px >= img.width) continue;
        const uint8_t coverage = src[col];
        Pixel& p = img.at(px, y);
        // Overlapping glyphs (tight kerning) keep the stronger coverage, not a sum.
        if (coverage > pixelA(p)) p = packPixel(coverage, coverage, coverage, coverage);
      }
    }
  }

  // Scalable faces give their metrics in font units, scaled here by the em; fixed-size faces use
  // those of the selected strike, whatever `pixelSize` is.
  float ascender(float pixelSize) const {
    if (FT_IS_SCALABLE(face)) return float(face->ascender) * pixelSize / float(face->units_per_EM);
    return float(face->size->metrics.ascender) / 64.0f;
  }
};

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
    if (error) *error = why;
    else log("FONT: cannot load: %s", why.c_str());
    return nullptr;
  };
  if (bytes.empty()) return fail("no font data");
  auto impl = std::make_unique<Impl>();
  // The bytes must be in their final place before the face is opened, as FreeType keeps a pointer
  // to them instead of a copy.
  impl->bytes = std::move(bytes);
  if (FT_Error e = FT_Init_FreeType(&impl->library)) return fail(ftErrorText(e));
  if (FT_Error e = FT_New_Memory_Face(impl->library, impl->bytes.data(),
                                      FT_Long(impl->bytes.size()), 0, &impl->face)) {
    impl->face = nullptr;
    return fail(ftErrorText(e));
  }
  // A bitmap-only face has no free scaling, so its first strike is selected once here and `render`
  // skips setSize for it.
  if (!FT_IS_SCALABLE(impl->face) && impl->face->num_fixed_sizes > 0)
    FT_Select_Size(impl->face, 0);
  std::shared_ptr<Font> font(new Font());
  font->impl_ = std::move(impl);
  return font;
}

// Defined here because destroying `impl_` needs the complete Impl.
Font::~Font() = default;

float Font::lineHeight(float pixelSize) const {
  const FT_Face face = impl_->face;
  if (!(pixelSize > 0)) return 0;
  // A height of 2355 units at 2048 per em and 16 pixels gives about 18.4.
  if (FT_IS_SCALABLE(face)) return float(face->height) * pixelSize / float(face->units_per_EM);
  return float(face->size->metrics.height) / 64.0f;
}

Image Font::render(std::string_view text, float pixelSize, TextAlign align) const {
  // Written as !(pixelSize > 0) so that NaN is refused too.
  if (text.empty() || !(pixelSize > 0) || pixelSize > 4096) return Image();
  if (FT_IS_SCALABLE(impl_->face) && !impl_->setSize(pixelSize)) {
    log("FONT: cannot set size %g", double(pixelSize));
    return Image();
  }
  const std::vector<std::string_view> lines = splitLines(text);
  std::vector<std::vector<Impl::Placed>> placed(lines.size());
  std::vector<int> widths(lines.size());
  int maxWidth = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Rounds up to whole pixels: an advance of 65/64 takes 2.
    widths[i] = int((impl_->layoutLine(lines[i], placed[i]) + 63) / 64);
    maxWidth = std::max(maxWidth, widths[i]);
  }
  const float step = lineHeight(pixelSize);
  // The small allowance keeps float error from adding a row: 54.0004 gives 54, not 55.
  const int height = int(std::ceil(step * float(lines.size()) - 1e-3f));
  if (maxWidth <= 0 || height <= 0) return Image();

  Image img(maxWidth, height);
  const float ascender = impl_->ascender(pixelSize);
  for (size_t i = 0; i < lines.size(); ++i) {
    int offset = 0;
    if (align == TextAlign::Center) offset = (maxWidth - widths[i]) / 2;
    else if (align == TextAlign::Right) offset = maxWidth - widths[i];
    // Each baseline is rounded from the exact position, so rounding errors do not add up from line
    // to line.
    const int baseline = int(std::lround(ascender + step * float(i)));
    for (const Impl::Placed& g : placed[i]) {
      const Impl::Glyph& glyph = impl_->glyph(g.glyph);
      // Adding 32 rounds the pen to the nearest pixel: 95 gives 1 and 96 gives 2.
      if (glyph.rendered) Impl::blitGlyph(img, glyph, offset + int((g.penX + 32) >> 6), baseline);
    }
  }
  return img;
}

}  // namespace eng

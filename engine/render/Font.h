#pragma once
// TrueType glyph rendering with FreeType. Text is rendered to a coverage picture: white,
// premultiplied, alpha = glyph coverage; a label tints it when drawing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

class Font {
 public:
  // Loads a font from the bytes of a .ttf file; returns nullptr (with the reason in `error`)
  // when FreeType cannot read it.
  static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes, std::string* error = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Renders UTF-8 `text` at `pixelSize` (the em size in pixels; points = pixels here).
  // Lines break at '\n' and are aligned within the widest line. The picture is exactly the
  // text block: width = widest advance, height = line count × line height. Empty text gives
  // an empty picture.
  Image render(std::string_view text, float pixelSize, TextAlign align = TextAlign::Left) const;

  // Line height (ascender − descender + gap) at `pixelSize`, in pixels.
  float lineHeight(float pixelSize) const;

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng

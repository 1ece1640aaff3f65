#pragma once
// A line (or lines) of text in a TrueType font. The content size is the rendered text block;
// anchor (0.5, 0.5). Without a font the label exists and shows nothing.

#include <memory>
#include <string>

#include "engine/render/FontCache.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/Node.h"

namespace eng {

class Label : public Node {
 public:
  Label(std::shared_ptr<Font> font, float size, std::string text, TextAlign align = TextAlign::Left);
  ~Label() override;

  // `size` is the font size in points.
  static std::unique_ptr<Label> create(FontCache& fonts, std::string_view fontName, float size,
                                       std::string text, TextAlign align = TextAlign::Left) {
    return std::make_unique<Label>(fonts.get(fontName), size, std::move(text), align);
  }

  void setString(std::string text);
  const std::string& getString() const { return text_; }
  void setAlignment(TextAlign align);
  void setColor(Color4 color) { color_ = color; }

  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

 private:
  void rerender();

  std::shared_ptr<Font> font_;
  float size_;
  std::string text_;
  TextAlign align_;
  Color4 color_;
  Image rendered_;
};

}  // namespace eng

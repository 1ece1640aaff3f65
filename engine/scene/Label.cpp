/*
 * Renders the text to a picture when the text or alignment is set, and draws that stored picture
 * each frame. The content size follows the picture, so the anchor and bounding box fit the
 * rendered text.
 */
#include "engine/scene/Label.h"

#include "engine/render/ActiveBackend.h"
#include "engine/scene/RenderContext.h"

namespace eng {

Label::Label(std::shared_ptr<Font> font, float size, std::string text, TextAlign align)
    : font_(std::move(font)), size_(size), text_(std::move(text)), align_(align) {
  setAnchorPoint({0.5f, 0.5f});
  rerender();
}

void Label::setString(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  rerender();
}

void Label::setAlignment(TextAlign align) {
  align_ = align;
  rerender();
}

// Runs while rendered_ still exists; members are destroyed after this body.
Label::~Label() { forgetPicture(rendered_); }

void Label::rerender() {
  rendered_ = font_ ? font_->render(text_, size_, align_) : Image{};
  setContentSize({float(rendered_.width), float(rendered_.height)});
}

void Label::draw(RenderContext& context, const Affine& nodeToTarget) const {
  if (rendered_.empty() || getOpacity() == 0) return;
  ImageDraw d;
  d.source = &rendered_;
  d.sourceRect = {0, 0, float(rendered_.width), float(rendered_.height)};
  d.toTarget = nodeToTarget * flipY(float(rendered_.height));
  d.color = color_;
  // Opacity 128 scales the colour's alpha by about 0.502. Colour and opacity are applied here, so
  // changing them needs no rerender.
  d.color.a *= float(getOpacity()) / 255.0f;
  d.clip = context.clip;
  context.draw(d);
}

}  // namespace eng

/*
 * Turns touches into press events for one handler and draws the picture that fits the state. A
 * touch that answers() accepts sets pressed_; moved, ended and cancelPress do nothing unless it is
 * set, so what follows a cancelled press goes unreported. The inside_ flag follows the finger and
 * affects only the highlight.
 */
#include "engine/ui/Button.h"

#include "engine/scene/RenderContext.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace eng {
namespace {
// An empty name gives null without asking the cache, and draw then falls back to the normal
// picture.
std::shared_ptr<Texture> optionalPicture(TextureCache& cache, std::string_view name) {
  return name.empty() ? nullptr : cache.get(name);
}
}  // namespace

std::unique_ptr<Button> Button::create(TextureCache& cache, std::string_view normal, std::string_view pressed,
                                       std::string_view disabled) {
  return std::make_unique<Button>(cache.get(normal), optionalPicture(cache, pressed), optionalPicture(cache, disabled));
}

Button::Button(std::shared_ptr<Texture> normal, std::shared_ptr<Texture> pressed, std::shared_ptr<Texture> disabled)
    : normal_(std::move(normal)), pressed_picture_(std::move(pressed)), disabled_picture_(std::move(disabled)) {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(normal_ ? normal_->size() : Size{});
  TouchListener listener;
  listener.swallow = false;
  listener.began = [this](const Touch& t) { return began(t); };
  listener.moved = [this](const Touch& t) { moved(t); };
  listener.ended = [this](const Touch& t) { ended(t); };
  listener.cancelled = [this](const Touch&) { cancelPress(); };
  addTouchListener(std::move(listener));
}

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) cancelPress();
}

bool Button::hit(Vec2 world) const {
  const Size s = getContentSize();
  // Testing in the button's own space lets the plain size rectangle hold under any parent scale or
  // rotation.
  return Rect{0, 0, s.width, s.height}.containsPoint(convertToNodeSpace(world));
}

// A button answers when it and its parents are shown, it is enabled, and no list around it is
// disabled or scrolled so that the point lies outside the list's window.
bool Button::answers(Vec2 world) const {
  if (!enabled_ || !hit(world)) return false;
  // The walk starts at the button and climbs to the root, so a hidden ancestor or an outer list
  // several levels up also refuses the touch.
  for (const Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
    if (auto* list = dynamic_cast<const ScrollView*>(n); list && (!list->isTouchEnabled() || !list->containsWorldPoint(world)))
      return false;
  }
  return true;
}

bool Button::began(const Touch& touch) {
  if (!answers(touch.location)) return false;
  pressed_ = inside_ = true;
  report(TouchEvent::Began);
  return true;
}

void Button::moved(const Touch& touch) {
  if (!pressed_) return;
  inside_ = hit(touch.location);
  report(TouchEvent::Moved);
}

void Button::ended(const Touch& touch) {
  if (!pressed_) return;
  // Cleared before reporting, because the handler may destroy the button or call
  // setEnabled(false), which would otherwise report a Cancelled for the same press.
  pressed_ = false;
  report(hit(touch.location) ? TouchEvent::Ended : TouchEvent::Cancelled);
}

void Button::cancelPress() {
  if (!pressed_) return;
  pressed_ = false;
  report(TouchEvent::Cancelled);
}

void Button::report(TouchEvent type) {
  auto handler = handler_;  // the handler may replace itself or destroy the button
  if (handler) handler(this, type);
}

void Button::draw(RenderContext& context, const Affine& nodeToTarget) const {
  const std::shared_ptr<Texture>* picture = &normal_;
  // A disabled button without its own picture ends up with the normal one, since setEnabled(false)
  // has already cleared the press that isHighlighted needs.
  if (!enabled_ && disabled_picture_) picture = &disabled_picture_;
  else if (isHighlighted() && pressed_picture_) picture = &pressed_picture_;
  if (!*picture) return;
  const Texture& texture = **picture;
  drawTexture(context, nodeToTarget, texture, {0, 0, float(texture.width()), float(texture.height())},
              {1, 1, 1, float(getOpacity()) / 255.0f}, BlendFunc::normal());
}

}  // namespace eng

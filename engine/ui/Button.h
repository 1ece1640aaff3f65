#pragma once
// A button widget: a picture (normal, and optionally pressed and disabled ones) centred on its
// position, reporting began, moved, ended and cancelled to its handler. A press released
// outside the button, or taken over by a scrolling list, is cancelled. Buttons do not swallow
// touches: the layer behind still sees them.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class Button : public Node {
 public:
  enum class TouchEvent { Began, Moved, Ended, Cancelled };
  using Handler = std::function<void(Button* sender, TouchEvent type)>;

  // Empty names for the pressed and disabled pictures mean "show the normal one".
  static std::unique_ptr<Button> create(TextureCache& cache, std::string_view normal, std::string_view pressed = "",
                                        std::string_view disabled = "");
  Button(std::shared_ptr<Texture> normal, std::shared_ptr<Texture> pressed, std::shared_ptr<Texture> disabled);

  void addTouchEventListener(Handler handler) { handler_ = std::move(handler); }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isHighlighted() const { return pressed_ && inside_; }

  // Ends the press in progress with a cancelled event (a scroll view took the touch).
  void cancelPress();

  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

 private:
  bool began(const Touch& touch);
  void moved(const Touch& touch);
  void ended(const Touch& touch);
  bool hit(Vec2 world) const;
  bool answers(Vec2 world) const;
  void report(TouchEvent type);

  std::shared_ptr<Texture> normal_, pressed_picture_, disabled_picture_;
  Handler handler_;
  bool enabled_ = true;
  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace eng

#pragma once
// Actions on particular kinds of node: frame animation (sprites) and progress (progress bars).
// Started on another kind of node they do nothing.

#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/Texture.h"

namespace eng {

class Sprite;
class ProgressBar;

// Shows `frames` one after another, `secondsPerFrame` each; the last frame stays showing.
class Animate : public IntervalAction {
 public:
  Animate(std::vector<std::shared_ptr<Texture>> frames, double secondsPerFrame);
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<Animate>(frames_, perFrame_); }

 private:
  std::vector<std::shared_ptr<Texture>> frames_;
  double perFrame_;
  Sprite* sprite_ = nullptr;
  int shown_ = -1;
};

// Moves a progress bar's percentage to `percentage` (0–100).
class ProgressTo : public IntervalAction {
 public:
  ProgressTo(double d, float percentage) : IntervalAction(d), end_(percentage) {}
  void start(Node* target) override;
  void update(float t) override;
  std::unique_ptr<Action> clone() const override { return std::make_unique<ProgressTo>(*this); }

 private:
  ProgressBar* bar_ = nullptr;
  float start_ = 0, end_;
};

inline std::unique_ptr<Action> animate(std::vector<std::shared_ptr<Texture>> frames, double secondsPerFrame) {
  return std::make_unique<Animate>(std::move(frames), secondsPerFrame);
}
inline std::unique_ptr<Action> progressTo(double d, float percentage) {
  return std::make_unique<ProgressTo>(d, percentage);
}

// The textures of a numbered picture series: printf `pattern` ("Load_anim_%d.png") for
// first..last. Missing pictures are logged by the cache and skipped.
std::vector<std::shared_ptr<Texture>> pictureSeries(TextureCache& cache, const char* pattern, int first, int last);

}  // namespace eng

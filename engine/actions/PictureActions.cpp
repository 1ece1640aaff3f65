/*
 * Turns an interval action's progress t into a sprite's picture or a bar's percentage. start()
 * casts the target to the node kind it needs and resets the state of the run; update() works from
 * that alone, so a target of another kind leaves a null pointer that update() skips.
 */
#include "engine/actions/PictureActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

namespace eng {

Animate::Animate(std::vector<std::shared_ptr<Texture>> frames, double secondsPerFrame)
    : IntervalAction(double(frames.size()) * secondsPerFrame), frames_(std::move(frames)), perFrame_(secondsPerFrame) {}

void Animate::start(Node* target) {
  IntervalAction::start(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // -1 matches no frame, so a restarted action sets its first texture even if the last run ended
  // on that frame.
  shown_ = -1;
}

void Animate::update(float t) {
  if (!sprite_ || frames_.empty()) return;
  // With 4 frames, t = 0.5 gives frame 2; t = 1 gives 4, clamped to 3.
  const int n = int(frames_.size());
  // Frame k shows from k/n of the span; a small bias keeps float sums on the right frame.
  const int index = std::clamp(int(std::floor(double(t) * n + 1e-4)), 0, n - 1);
  if (index == shown_) return;
  shown_ = index;
  sprite_->setTexture(frames_[size_t(index)]);
}

void ProgressTo::start(Node* target) {
  IntervalAction::start(target);
  bar_ = dynamic_cast<ProgressBar*>(target);
  start_ = bar_ ? bar_->getPercentage() : 0;
}

void ProgressTo::update(float t) {
  if (bar_) bar_->setPercentage(start_ + (end_ - start_) * t);
}

std::vector<std::shared_ptr<Texture>> pictureSeries(TextureCache& cache, const char* pattern, int first, int last) {
  std::vector<std::shared_ptr<Texture>> frames;
  for (int i = first; i <= last; ++i)
    if (auto t = cache.get(formatString(pattern, i))) frames.push_back(std::move(t));
  return frames;
}

}  // namespace eng

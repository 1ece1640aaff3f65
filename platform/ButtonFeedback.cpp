/*
 * Builds the scale animations for buttons and hands them to the caller to run on a node. Targets
 * are absolute scales, a factor times rx and ry, and each animation ends at exactly rx by ry, so
 * repeated cycles do not drift.
 */
#include "platform/ButtonFeedback.h"

#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"

namespace game {

using namespace eng;

std::unique_ptr<Action> pressBounce(float rx, float ry) {
  return sequence(scaleTo(0.1, 0.9f * rx, 0.9f * ry), scaleTo(0.2, rx, ry));
}

std::unique_ptr<Action> wobble(float rx, float ry, double rest) {
  static constexpr float steps[7][2] = {{0.7f, 0.9f}, {0.9f, 1.0f}, {0.7f, 0.9f}, {0.9f, 1.0f},
                                        {0.9f, 0.9f}, {0.8f, 0.9f}, {1.0f, 1.0f}};
  std::vector<std::unique_ptr<Action>> cycle;
  cycle.push_back(delayTime(rest));
  for (const auto& s : steps) cycle.push_back(scaleTo(0.1, s[0] * rx, s[1] * ry));
  return repeatForever(std::make_unique<Sequence>(std::move(cycle)));
}

std::unique_ptr<Action> pulse(float rx, float ry, float factor, double grow, double shrink, double rest) {
  std::vector<std::unique_ptr<Action>> cycle;
  cycle.push_back(scaleTo(grow, factor * rx, factor * ry));
  cycle.push_back(scaleTo(shrink, rx, ry));
  // With rest 0 no delay step is added and the next growth starts as soon as the shrink ends.
  if (rest > 0) cycle.push_back(delayTime(rest));
  return repeatForever(std::make_unique<Sequence>(std::move(cycle)));
}

}  // namespace game

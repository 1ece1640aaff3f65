#pragma once
// The layout log line every screen writes on each touch end: a running number and the touch
// position in the layer's space, in the form of a line of layout code for an array of the
// scene, e.g. "Ls_Lvl[3]->setPosition(Vec2(SCALE_RATIO_X*190,SCALE_RATIO_Y*414));".

#include "engine/base/Log.h"
#include "engine/runtime/Input.h"
#include "engine/scene/Node.h"

namespace game {

// Logs the line for `arrayName` with `index`, then advances `index`.
inline void logTouchEnd(const eng::Node& layer, const eng::Touch& touch, const char* arrayName, int& index) {
  const eng::Vec2 p = layer.convertToNodeSpace(touch.location);
  eng::log("%s[%d]->setPosition(Vec2(SCALE_RATIO_X*%3.0f,SCALE_RATIO_Y*%3.0f));", arrayName, index, p.x, p.y);
  ++index;
}

}  // namespace game

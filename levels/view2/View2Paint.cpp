// The paint layer through which the brush uncovers the mask. The mask is never painted: the
// layer holds an opaque copy of what lies under it, and each stamp cuts a soft hole in it.

#include "levels/view2/View2.h"

namespace game {

using namespace eng;

namespace {
constexpr int kMaskUnderPaintZ = 2;
}  // namespace

void View2::clearTexture() {
  Paint_Layer->clear({0, 0, 0, 1});
  for (const Sprite* layer : {BG, Char, Char_Eyeball, Char_Liner}) Paint_Layer->drawNode(*layer);
}

// Zero / one-minus-source-alpha: every channel under the stamp is scaled by (1 − its alpha).
void View2::drawTexture() {
  if (Use_Mask->getLocalZOrder() != kMaskUnderPaintZ) reorderChild(Use_Mask, kMaskUnderPaintZ);
  Paint_Layer->drawNode(*Brush_Stamp);
}

}  // namespace game

#pragma once
// The back end that draws this run, for what draws outside the frame (render textures) and for
// pictures that go away, whose copies a GPU back end must drop. The engine context sets it;
// none means the software rasterizer, which keeps nothing per picture.

#include "engine/render/DrawList.h"

namespace eng {

DrawBackend* activeBackend();
void setActiveBackend(DrawBackend* backend);

// Draws `list` with the active back end, starting on `frame`: the software rasterizer when
// there is none.
void executeList(Image& frame, const DrawList& list);
// Brings `picture`'s pixels in memory up to date before they are read (saved, copied).
void readBackPicture(Image& picture);
// `picture` is about to be destroyed or was changed outside any list.
void forgetPicture(const Image& picture);

}  // namespace eng

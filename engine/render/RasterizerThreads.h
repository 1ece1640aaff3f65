#pragma once
// The drawing threads: a fixed pool that draws the row bands of a frame. It is started on
// the first frame drawn with more than one thread, so a run that never draws starts none.

#include <functional>

namespace eng {

// How many threads draw a frame: 0 = one per hardware thread (the default), 1 = only the
// calling thread. Takes effect at the next frame.
void setDrawingThreads(int count);
int drawingThreads();

namespace raster {
// Calls task(0) … task(tasks − 1), spread over the drawing threads and the caller; returns
// when all have finished.
void runOnDrawingThreads(int tasks, const std::function<void(int)>& task);
}  // namespace raster

}  // namespace eng

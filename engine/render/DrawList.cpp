/*
 * Draws lists in software, carrying the cleared-row notes between them until the frame is
 * forgotten.
 */
#include "engine/render/DrawList.h"

namespace eng {

void SoftwareBackend::execute(const DrawList& list) { drawList(frame_, list, &cleared_); }

void SoftwareBackend::forget(const Image& picture) {
  if (&picture == &frame_) cleared_.forget();
}

}  // namespace eng

#include "engine/render/ActiveBackend.h"

namespace eng {
namespace {
// Drawing happens on the thread that walks the scene; one back end serves the process.
DrawBackend* active = nullptr;
}  // namespace

DrawBackend* activeBackend() { return active; }
void setActiveBackend(DrawBackend* backend) { active = backend; }

void executeList(Image& frame, const DrawList& list) {
  if (active) active->execute(list);
  else drawList(frame, list);
}

void readBackPicture(Image& picture) {
  if (active) active->readBack(picture);
}

void forgetPicture(const Image& picture) {
  if (active) active->forget(picture);
}

}  // namespace eng

#include "engine/render/DrawList.h"

namespace eng {

void SoftwareBackend::execute(const DrawList& list) { drawList(frame_, list); }

}  // namespace eng

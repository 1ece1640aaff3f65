/*
 * Expands the header's list into one lookup per entry, so a new entry point needs only a new list
 * line. A failed load leaves the earlier entries set and the later ones as they were.
 */
#include "engine/render/gl/GlApi.h"

#include <string>

#include "engine/base/Log.h"

namespace eng::gl {

bool GlApi::load(ProcLoader loader) {
  if (!loader) return false;
  auto find = [loader](const char* name) {
    void* p = loader(name);
    if (!p) p = loader((std::string(name) + "EXT").c_str());  // desktop GL 2.1 framebuffers
    return p;
  };
#define ENG_GL_LOAD(type, name)                             \
  name = reinterpret_cast<type>(find("gl" #name));          \
  if (!name) {                                              \
    log("GL: the driver lacks gl%s; no GPU drawing", #name); \
    return false;                                           \
  }
  ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
  return true;
}

}  // namespace eng::gl

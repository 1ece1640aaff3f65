/*
 * Opens an EGL display, then tries each allowed API in turn until one yields a config, a context,
 * a surface where one is needed, and a successful make-current. The GlContext object is made once
 * the display is initialised, so a later failure terminates the display through the destructor.
 * Context and surface are stored in it only on success; until then the loop itself must destroy
 * them.
 */
#include "engine/render/gl/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <string_view>

#include "engine/base/Log.h"

namespace eng::gl {
namespace {

// Compares whole space-separated words, since a plain substring search would also find a name that
// merely begins a longer one. A null list, as from a failed query, counts as having no extensions.
bool hasExtension(const char* list, std::string_view name) {
  if (!list) return false;
  for (std::string_view rest = list; !rest.empty();) {
    const size_t end = rest.find(' ');
    // On the last word `end` is npos and substr takes all that is left, so that word is tested
    // before the loop stops.
    if (rest.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// The surfaceless platform needs no display server or device node; the default display is
// the fallback on drivers without it.
EGLDisplay openDisplay() {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (hasExtension(client, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (d != EGL_NO_DISPLAY) return d;
    }
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

struct Attempt {
  GlFlavor flavor;
  EGLenum api;
  EGLint renderable;
};

// The order is the order of preference.
constexpr Attempt kAttempts[] = {
    {GlFlavor::Es2, EGL_OPENGL_ES_API, EGL_OPENGL_ES2_BIT},
    {GlFlavor::Desktop21, EGL_OPENGL_API, EGL_OPENGL_BIT},
};

// The surface type is always given, even as 0, because EGL's default asks for window support,
// which an off-screen display may not offer.
bool chooseConfig(EGLDisplay display, EGLint renderable, bool pbuffer, EGLConfig& config) {
  const EGLint attributes[] = {EGL_RENDERABLE_TYPE, renderable,
                               EGL_SURFACE_TYPE, pbuffer ? EGL_PBUFFER_BIT : 0,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                               EGL_ALPHA_SIZE, 8, EGL_NONE};
  EGLint count = 0;
  // eglChooseConfig succeeds even when nothing matches, so the count has to be checked as well.
  return eglChooseConfig(display, attributes, &config, 1, &count) && count > 0;
}

// eglCreateContext makes a context for the API bound on this thread, so the bind must come first
// and agree with the attribute list chosen below.
EGLContext makeContext(EGLDisplay display, EGLConfig config, const Attempt& attempt) {
  if (!eglBindAPI(attempt.api)) return EGL_NO_CONTEXT;
  const EGLint es[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
  return eglCreateContext(display, config, EGL_NO_CONTEXT,
                          attempt.flavor == GlFlavor::Es2 ? es : desktop);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::createOffscreen(std::optional<GlFlavor> only) {
  EGLDisplay display = openDisplay();
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    log("GL: no EGL display (error 0x%x); drawing stays in software", eglGetError());
    return nullptr;
  }
  const bool surfaceless =
      hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  std::unique_ptr<GlContext> made(new GlContext);
  made->display_ = display;
  for (const Attempt& attempt : kAttempts) {
    if (only && *only != attempt.flavor) continue;
    EGLConfig config = nullptr;
    if (!chooseConfig(display, attempt.renderable, !surfaceless, config)) continue;
    EGLContext context = makeContext(display, config, attempt);
    if (context == EGL_NO_CONTEXT) continue;
    EGLSurface surface = EGL_NO_SURFACE;
    // One pixel is enough here: the pbuffer only gives eglMakeCurrent a surface to bind.
    if (!surfaceless) {
      const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      surface = eglCreatePbufferSurface(display, config, size);
    }
    if ((surfaceless || surface != EGL_NO_SURFACE) &&
        eglMakeCurrent(display, surface, surface, context)) {
      made->context_ = context;
      made->surface_ = surface;
      made->flavor_ = attempt.flavor;
      return made;
    }
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
  }
  log("GL: no OpenGL ES 2.0 or desktop GL 2.1 context (error 0x%x); drawing stays in software",
      eglGetError());
  return nullptr;  // the destructor terminates the display
}

// Also runs for an object whose attempts all failed, hence the null checks. The context is
// released first, because EGL puts off destroying one that is still current.
GlContext::~GlContext() {
  if (context_) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  if (surface_) eglDestroySurface(display_, surface_);
  eglTerminate(display_);
  eglReleaseThread();
}

bool GlContext::makeCurrent() const {
  return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

ProcLoader GlContext::loader() {
  return [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); };
}

}  // namespace eng::gl

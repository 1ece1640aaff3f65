// The test's stand-in for a host's GL view: an OpenGL ES 2.0 context made current on the
// calling Java thread through EGL (Mesa's surfaceless platform, no display needed), with a
// framebuffer of its own bound as the host's, and a way to read that framebuffer back.
// Test-only: built beside the game's library, never into it.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Entry points fetched at run time by loadGl. They are null until then, so nothing may be called
// through them before open() has made the context current.
struct Gl {
  PFNGLGENTEXTURESPROC genTextures;
  PFNGLBINDTEXTUREPROC bindTexture;
  PFNGLTEXIMAGE2DPROC texImage2D;
  PFNGLDELETETEXTURESPROC deleteTextures;
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
  PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
  PFNGLVIEWPORTPROC viewport;
  PFNGLREADPIXELSPROC readPixels;
  PFNGLPIXELSTOREIPROC pixelStorei;
};

// The one context of the process. Each field's initial value means "not made", which is how
// closeAll knows what there is to release. The context is current only on the thread that opened
// it, so reading and closing belong on that thread too.
struct State {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  Gl gl{};
  GLuint texture = 0, framebuffer = 0;
  int width = 0, height = 0;
} g;

// The pointer type is deduced from the field passed in, so each name must be paired with the field
// of its own signature: the cast hides a mismatch from the compiler.
template <typename F>
bool load(F& f, const char* name) {
  f = reinterpret_cast<F>(eglGetProcAddress(name));
  return f != nullptr;
}

// Stops at the first name that cannot be found, leaving the later pointers null; open() then gives
// up.
bool loadGl(Gl& gl) {
  return load(gl.genTextures, "glGenTextures") && load(gl.bindTexture, "glBindTexture") &&
         load(gl.texImage2D, "glTexImage2D") && load(gl.deleteTextures, "glDeleteTextures") &&
         load(gl.genFramebuffers, "glGenFramebuffers") && load(gl.bindFramebuffer, "glBindFramebuffer") &&
         load(gl.framebufferTexture2D, "glFramebufferTexture2D") &&
         load(gl.checkFramebufferStatus, "glCheckFramebufferStatus") &&
         load(gl.deleteFramebuffers, "glDeleteFramebuffers") && load(gl.viewport, "glViewport") &&
         load(gl.readPixels, "glReadPixels") && load(gl.pixelStorei, "glPixelStorei");
}

// Matches whole names in a list separated by spaces. Looking for "EGL_KHR_surface" does not accept
// "EGL_KHR_surfaceless_context", because the character after the match is neither a space nor the
// end. A null list, which a failed query returns, counts as empty.
bool has(const char* list, const char* name) {
  const size_t n = std::strlen(name);
  for (const char* p = list ? std::strstr(list, name) : nullptr; p; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
  return false;
}

EGLDisplay openDisplay() {
  // Asking without a display returns the client extensions, which have to be known before any
  // display is opened.
  if (has(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
    auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get) {
      EGLDisplay d = get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (d != EGL_NO_DISPLAY) return d;
    }
  }
  // Reached when the surfaceless platform is not offered or gives no display.
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Releases whatever exists, so it serves after a complete open, one that failed halfway, or none
// at all. The GL objects go first, while their context is still current, and the display last,
// since the context and surface belong to it. The reset at the end makes a second call harmless.
void closeAll() {
  if (g.context != EGL_NO_CONTEXT) {
    // A nonzero name also proves that loadGl succeeded, since names are generated only after it,
    // so the delete function can be called.
    if (g.framebuffer) g.gl.deleteFramebuffers(1, &g.framebuffer);
    if (g.texture) g.gl.deleteTextures(1, &g.texture);
    eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(g.display, g.context);
  }
  if (g.surface != EGL_NO_SURFACE) eglDestroySurface(g.display, g.surface);
  if (g.display != EGL_NO_DISPLAY) eglTerminate(g.display);
  eglReleaseThread();
  g = State{};
}

// Null when the context is current with the framebuffer bound, else why not.
const char* open(int width, int height) {
  // Every early return leaves in `g` what was made so far; the caller must run closeAll after a
  // failure.
  if (width <= 0 || height <= 0) return "the size must be positive";
  g.display = openDisplay();
  if (g.display == EGL_NO_DISPLAY || !eglInitialize(g.display, nullptr, nullptr)) return "no EGL display";
  const bool surfaceless = has(eglQueryString(g.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  // Without surfaceless support the config must allow pbuffers. A surface type of 0 asks for none
  // in particular, whereas leaving the attribute out would demand window support.
  const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                               surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(g.display, attributes, &config, 1, &count) || count < 1) return "no EGL config for GLES 2.0";
  // eglCreateContext makes a context for the API bound on this thread, so this has to come first.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return "no GLES API";
  const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  g.context = eglCreateContext(g.display, config, EGL_NO_CONTEXT, version);
  if (g.context == EGL_NO_CONTEXT) return "no GLES 2.0 context";
  // A driver that cannot make a context current without a surface gets a 1 by 1 pbuffer. Its size
  // does not matter because drawing goes to the framebuffer made below.
  if (!surfaceless) {
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    g.surface = eglCreatePbufferSurface(g.display, config, size);
    if (g.surface == EGL_NO_SURFACE) return "no pbuffer";
  }
  if (!eglMakeCurrent(g.display, g.surface, g.surface, g.context)) return "the context cannot be made current";
  // Has to wait for the current context and come before the first call through g.gl.
  if (!loadGl(g.gl)) return "GL entry points missing";
  g.gl.genTextures(1, &g.texture);
  g.gl.bindTexture(GL_TEXTURE_2D, g.texture);
  g.gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  g.gl.bindTexture(GL_TEXTURE_2D, 0);
  g.gl.genFramebuffers(1, &g.framebuffer);
  g.gl.bindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  g.gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
  if (g.gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return "the framebuffer is incomplete";
  g.gl.viewport(0, 0, width, height);
  // The size is stored only after everything has succeeded, and readFrame sizes its buffers from
  // it.
  g.width = width;
  g.height = height;
  return nullptr;
}

}  // namespace

extern "C" {

// Returns null on success, otherwise the reason as text for the Java test to show.
JNIEXPORT jstring JNICALL Java_org_tarnwick_game_GlTestContext_open(JNIEnv* env, jclass, jint width, jint height) {
  const char* why = open(width, height);
  if (!why) return nullptr;
  // The error code is read before closeAll, whose own EGL calls would replace it.
  const std::string text = std::string(why) + " (EGL error 0x" + std::to_string(eglGetError()) + ")";
  closeAll();
  return env->NewStringUTF(text.c_str());
}

// The bound framebuffer as straight-alpha ARGB rows from the top, as copyFrame gives them.
JNIEXPORT jintArray JNICALL Java_org_tarnwick_game_GlTestContext_readFrame(JNIEnv* env, jclass) {
  if (g.context == EGL_NO_CONTEXT) return nullptr;
  std::vector<unsigned char> rgba(size_t(g.width) * size_t(g.height) * 4);
  // Bound again because drawing code may have left another framebuffer current, and glReadPixels
  // reads the bound one.
  g.gl.bindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  // Makes the rows tightly packed whatever was set before. With an alignment of 8, a 3 pixel row
  // of 12 bytes would be padded to 16 and the read would run past the buffer.
  g.gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
  g.gl.readPixels(0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<jint> argb(size_t(g.width) * size_t(g.height));
  for (int y = 0; y < g.height; ++y)  // GL's rows start at the bottom
    for (int x = 0; x < g.width; ++x) {
      // In a frame 8 rows high, output row 0 comes from GL row 7 and output row 7 from GL row 0.
      const unsigned char* p = &rgba[(size_t(g.height - 1 - y) * size_t(g.width) + size_t(x)) * 4];
      // The bytes R, G, B, A are packed as A, R, G, B from the top bit down: 255, 128, 0, 255
      // becomes 0xFFFF8000. The unsigned casts keep the shift by 24 from overflowing a signed int.
      argb[size_t(y) * size_t(g.width) + size_t(x)] =
          jint(unsigned(p[3]) << 24 | unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | unsigned(p[2]));
    }
  jintArray out = env->NewIntArray(jsize(argb.size()));
  // NewIntArray returns null when memory runs out, with the exception already pending for Java, so
  // the copy is skipped.
  if (out) env->SetIntArrayRegion(out, 0, jsize(argb.size()), argb.data());
  return out;
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GlTestContext_close(JNIEnv*, jclass) { closeAll(); }

}  // extern "C"

#include "desktop/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#ifdef TARNWICK_HAVE_GL
#include "engine/render/gl/GlRenderer.h"
#endif

namespace frontend {
namespace {

// SDL falls back to these when nothing can be shown; a window there would be invisible.
bool isDisplayless(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

// A new window arrives with a burst of shown/hidden/exposed events as the window system maps
// it; they say nothing about the player, so they go before the game starts.
void waitUntilMapped(SDL_Window* window) {
  const Uint32 id = SDL_GetWindowID(window);
  const Uint64 deadline = SDL_GetTicks64() + 500;
  bool exposed = false;
  while (!exposed && SDL_GetTicks64() < deadline) {
    SDL_Delay(5);
    SDL_PumpEvents();  // only window events are taken; the rest stay queued for the game
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
      if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {  // the player's: kept for the game loop
        SDL_PushEvent(&e);
        return;
      }
    }
  }
}

Uint32 windowFlags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN; }

}  // namespace

// A window with a GL context of the flavour asked for, current, and the back end made in it.
// False, everything undone and the reason in `why`, when any of it fails.
bool Window::openGl(const Settings& settings, bool es, std::string* why) {
#ifdef TARNWICK_HAVE_GL
  SDL_GL_ResetAttributes();
  if (es) SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // quads are drawn in order; no depth test
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             int(settings.size.width), int(settings.size.height), windowFlags() | SDL_WINDOW_OPENGL);
  if (window_) glContext_ = SDL_GL_CreateContext(window_);
  if (glContext_ && SDL_GL_MakeCurrent(window_, glContext_) == 0) {
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    auto renderer = eng::gl::GlRenderer::createInCurrentContext(
        [](const char* name) -> void* { return SDL_GL_GetProcAddress(name); });
    if (renderer) {
      gpu_ = renderer.get();
      backend_ = std::move(renderer);
      return true;
    }
    *why = "the GPU back end cannot start in its context";
  } else {
    *why = SDL_GetError();
  }
  closeGl();
  return false;
#else
  (void)settings;
  (void)es;
  *why = "this build has no GPU renderer";
  return false;
#endif
}

void Window::closeGl() {
  if (glContext_) {
    SDL_GL_MakeCurrent(window_, glContext_);  // the back end's textures go with their context
    backend_.reset();
    gpu_ = nullptr;
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
  }
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void Window::beginGpuFrame(eng::Size frame) {
#ifdef TARNWICK_HAVE_GL
  gpu_->setFrameSize(int(frame.width), int(frame.height));
#else
  (void)frame;
#endif
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

std::unique_ptr<Window> Window::open(const Settings& settings, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  std::unique_ptr<Window> w(new Window);
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (isDisplayless(driver) && !(asked && std::strcmp(asked, driver) == 0))
    return fail("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");

  if (settings.gpu) {
    // GLES 2.0 first, as on devices; desktop GL 2.1 where the driver has no ES.
    std::string whyEs, whyDesktop;
    if (w->openGl(settings, true, &whyEs) || w->openGl(settings, false, &whyDesktop)) {
      SDL_SetWindowMinimumSize(w->window_, 16, 16);
      waitUntilMapped(w->window_);
      return w;
    }
    w->gpuFallback_ = whyEs == whyDesktop ? whyEs : whyEs + "; desktop GL: " + whyDesktop;
    if (w->gpuFallback_.empty()) w->gpuFallback_ = "unknown reason";
    SDL_GL_ResetAttributes();
  }

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                int(settings.size.width), int(settings.size.height), windowFlags());
  if (!w->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(w->window_, 16, 16);

  const Uint32 flags = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) return fail(std::string("cannot draw into the window: ") + SDL_GetError());
  waitUntilMapped(w->window_);
  return w;
}

Window::~Window() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  closeGl();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also ends SDL's bus connection
}

eng::Size Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

void Window::resize(eng::Size size) { SDL_SetWindowSize(window_, int(size.width), int(size.height)); }

void Window::upload(const eng::Image& frame) {
  if (frame.empty() || !renderer_) return;
  if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    // RGBA32 is the byte order R, G, B, A, which is eng::Pixel's. The frame is opaque (the
    // director clears it to black), so it is copied, not blended.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                 frame.height);
    if (!texture_) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
  }
  SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * int(sizeof(eng::Pixel)));
}

void Window::show() {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

std::string Window::rendererName() const {
  if (gpu_) return "gpu";
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
  return info.name;
}

bool Window::syncsToDisplay() const {
  if (gpu_) return SDL_GL_GetSwapInterval() != 0;
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

}  // namespace frontend

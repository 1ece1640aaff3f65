#pragma once
// The desktop window: a resizable SDL2 window. Drawn by the GPU it holds an OpenGL context
// (GLES 2.0, else desktop GL 2.1) and the GL back end made in it, and frames go straight into
// its framebuffer. Drawn in software it has an SDL renderer and one streaming texture that
// shows the game's framebuffer stretched over the whole window.

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace eng::gl {
class GlRenderer;
}

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace frontend {

class Window {
 public:
  struct Settings {
    std::string title = "Tarnwick";
    eng::Size size{1024, 768};  // window coordinates
    bool vsync = true;          // present waits for the display's refresh (no tearing)
    bool gpu = false;           // draw with the GPU when a context can be made
  };

  // Opens the window and waits (briefly) until it is on screen. Returns null and the reason in
  // `error` when there is no display to open it on: SDL's display-less video drivers count as
  // none unless SDL_VIDEODRIVER asks for them by name.
  static std::unique_ptr<Window> open(const Settings& settings, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window's size in window coordinates.
  eng::Size size() const;
  // Asks the window system for a new size, as a player dragging the border would; the size
  // change arrives as a window event.
  void resize(eng::Size size);

  // Copies `frame` into the texture (made again when the frame's size changes).
  void upload(const eng::Image& frame);
  // Draws the texture over the window and presents it; with vsync this waits for the refresh.
  void show();
  void present(const eng::Image& frame) {
    upload(frame);
    show();
  }

  // The GL back end drawing into this window, or null when it is drawn in software (asked
  // for, or because no context could be made: then gpuFallback() says why).
  eng::gl::GlRenderer* gpu() const { return gpu_; }
  eng::DrawBackend* gpuBackend() const { return backend_.get(); }
  const std::string& gpuFallback() const { return gpuFallback_; }
  // Draws a frame with the GPU: the back end is told the frame's size, `draw` fills the
  // window's framebuffer (Director::present), and the frame is shown.
  template <typename Draw>
  void presentGpu(eng::Size frame, Draw&& draw) {
    beginGpuFrame(frame);
    draw(int(frame.width), int(frame.height));
    swap();
  }

  // The SDL renderer in use ("opengl", "software", ...; "gpu" when the GL back end draws) and
  // whether presenting syncs to the display.
  std::string rendererName() const;
  bool syncsToDisplay() const;

 private:
  Window() = default;
  bool openGl(const Settings& settings, bool es, std::string* why);
  void closeGl();
  void beginGpuFrame(eng::Size frame);
  void swap();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  void* glContext_ = nullptr;
  std::unique_ptr<eng::DrawBackend> backend_;  // owns gpu_
  eng::gl::GlRenderer* gpu_ = nullptr;
  std::string gpuFallback_;
};

}  // namespace frontend

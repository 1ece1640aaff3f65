#pragma once
// The desktop window: a resizable SDL2 window with a renderer and one streaming texture that
// shows the game's framebuffer stretched over the whole window.

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Image.h"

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

  // The SDL renderer in use ("opengl", "software", ...) and whether it syncs to the display.
  std::string rendererName() const;
  bool syncsToDisplay() const;

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace frontend

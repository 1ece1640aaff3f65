#pragma once
// One run of the game in a web page. The page owns the loop: every animation frame it hands
// over the real time that passed, and the game runs the fixed frames now due (the desktop
// front ends' FrameClock), then draws one framebuffer that the page copies to its canvas.
// Touches, the back key and visibility arrive from the page between frames.
//
// The trace goes to standard output, which the page's console shows line by line. The data
// directory is the page's persistent store: when a frame has written the settings or a photo
// the page is told to save it (see storageDirty), and a new photo is offered to the player.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "desktop/FrameClock.h"
#include "engine/render/ClearedRows.h"
#include "engine/render/Image.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/TraceWriter.h"
#include "web/WebHost.h"

namespace eng {
class Application;
class Engine;
}  // namespace eng

namespace web {

struct WebOptions {
  std::string assets = "/assets";
  std::string data = "/data";
  uint64_t seed = 1;
};

class WebGame {
 public:
  explicit WebGame(const WebOptions& options);
  ~WebGame();

  // Runs the application's launch call-back; false if it refused.
  bool launch();

  // Runs the frames due after `elapsedSeconds` of real time; true if a new frame was drawn.
  bool advance(double elapsedSeconds);
  const eng::Image& frame() const { return frame_; }
  uint64_t frameCount() const;

  // Points are the game's, origin bottom-left. `id` is the page's finger number.
  void touch(eng::TouchPhase phase, int id, eng::Vec2 point);
  void backKey();
  void setHidden(bool hidden);

  // Whether the settings or a photo changed since the last call (cleared by the call).
  bool takeStorageDirty();

 private:
  class Trace;
  void offerNewPhotos();

  std::unique_ptr<Trace> trace_;
  std::unique_ptr<eng::Engine> engine_;
  WebHost host_;
  eng::Application* app_ = nullptr;
  frontend::FrameClock clock_;
  eng::Image frame_;           // read by the page, never written there
  eng::ClearedRows cleared_;  // of frame_, drawn into every frame
  bool hidden_ = false;
  bool storageDirty_ = false;
  std::map<std::string, int64_t> photos_;  // photo file name -> its last write time, offered
};

}  // namespace web

#pragma once
// One run of the game inside a device's host: the engine on the host's surface, the trace, the
// application made through the library's entry hook with the host's bridge, and the same
// frame driver as the headless front end. The host calls in from its frame loop and input
// handlers, one call at a time; touches and keys wait for the next frame, as on any device.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "device/DeviceTrace.h"
#include "engine/render/Image.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessDriver.h"
#include "platform/HostBridge.h"

namespace device {

struct DeviceOptions {
  std::string assetDir;
  std::string dataDir;    // empty: the engine's default data directory
  std::string traceFile;  // empty: no trace
  int width = 0;          // the surface, in pixels
  int height = 0;
};

// The surface a host gives with no usable size (zero or negative).
inline constexpr int kFallbackWidth = 1024;
inline constexpr int kFallbackHeight = 768;

class DeviceGame {
 public:
  // Makes and launches the game. Null, with a log line, when the asset directory does not
  // exist. `hostEnvironment` is handed to the entry hook (which ignores it).
  static std::unique_ptr<DeviceGame> start(const DeviceOptions& options, std::unique_ptr<game::HostBridge> host,
                                           void* hostEnvironment);
  // Ends the application, then the engine, the bridge and the trace.
  ~DeviceGame();
  DeviceGame(const DeviceGame&) = delete;
  DeviceGame& operator=(const DeviceGame&) = delete;

  // Runs `frames` frames of the frame interval (1/60 s).
  void advance(int frames);
  // phase 0 down, 1 move, 2 up, 3 cancel; x, y in pixels from the top-left corner. Delivered
  // at the next frame. An unknown phase is reported and dropped.
  void touch(int phase, int id, float x, float y);
  void backKey();
  void pause();
  void resume();
  // A new surface size applies to scenes built from now on. A non-positive size is ignored.
  void resize(int width, int height);

  // Draws the current frame and writes it as straight-alpha ARGB (0xAARRGGBB), row by row
  // from the top. False, writing nothing, when `count` is less than width × height.
  bool copyFrame(uint32_t* argb, size_t count);

  // Draws the current frame with the GPU into the framebuffer bound in the calling thread's
  // current GL context (the host's), GL entry points looked up through EGL. The back end is
  // made on the first call; without a context, or in a build without the GPU back end, it
  // logs once and draws nothing.
  void renderGl();

  int width() const;
  int height() const;

 private:
  DeviceGame() = default;
  // Draws what the screen shows now. The one place a frame is drawn, so another back end can
  // take it over.
  eng::Image drawFrame() const;

  std::unique_ptr<DeviceTrace> trace_;
  eng::TraceSink* previousSink_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<game::HostBridge> host_;
  std::unique_ptr<eng::HeadlessDriver> driver_;
  std::unique_ptr<eng::DrawBackend> gpu_;
  bool gpuRefused_ = false;
};

// Converts a premultiplied frame to straight-alpha ARGB ints, top row first.
void toArgb(const eng::Image& frame, uint32_t* argb);

}  // namespace device

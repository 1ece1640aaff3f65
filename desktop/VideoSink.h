#pragma once
// Where a recorded run's frames go: a video file. The encoder lives in a module of its own
// (desktop/video), loaded only when a run is recorded, so that a run without --record does
// not load the video libraries and everything they pull in.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace frontend {

struct VideoSettings {
  int width = 1024, height = 768;  // rounded down to even numbers (the H.264 colour layout needs them)
  int fps = 60;
  const char* preset = "veryfast";  // the encoder's speed against size
};

class VideoSink {
 public:
  virtual ~VideoSink() = default;
  // Encodes one frame. False (and the reason in error()) once encoding or writing failed.
  virtual bool add(const eng::Image& frame) = 0;
  // Flushes the encoder and closes the file; false and error() when that failed. Called by the
  // destructor when not called before.
  virtual bool finish() = 0;
  virtual int64_t framesWritten() const = 0;
  virtual const std::string& error() const = 0;
};

// Loads the video module and starts an H.264 video in an MP4 file at `path`. Null and the
// reason in `error` when the module is missing, the file cannot be written or no H.264
// encoder is available.
std::unique_ptr<VideoSink> openVideo(const std::string& path, const VideoSettings& settings, std::string* error);

}  // namespace frontend

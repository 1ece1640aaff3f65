#pragma once
// Writes frames as an H.264 video in an MP4 file through FFmpeg's libraries: a constant frame
// rate, one video frame per frame given, each converted from the engine's RGBA (and scaled
// when a frame's size differs from the video's, as after a window resize).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace frontend {

class VideoRecorder {
 public:
  struct Settings {
    int width = 1024, height = 768;  // rounded down to even numbers (the H.264 colour layout needs them)
    int fps = 60;
    const char* preset = "veryfast";  // the encoder's speed against size
  };

  // Creates the file and starts the video. Null and the reason in `error` when the file
  // cannot be written or no H.264 encoder is available.
  static std::unique_ptr<VideoRecorder> open(const std::string& path, const Settings& settings, std::string* error);
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // Encodes one frame. False (and the reason in error()) once encoding or writing failed.
  bool add(const eng::Image& frame);
  // Flushes the encoder and closes the file; false and error() when that failed. Called by the
  // destructor when not called before.
  bool finish();

  int64_t framesWritten() const { return frames_; }
  const std::string& error() const { return error_; }

 private:
  struct Codec;
  VideoRecorder();
  bool drain();
  bool fail(const std::string& what, int code);

  std::unique_ptr<Codec> codec_;
  int64_t frames_ = 0;
  bool finished_ = false;
  std::string error_;
};

}  // namespace frontend

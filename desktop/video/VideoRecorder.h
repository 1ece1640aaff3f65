#pragma once
// Writes frames as an H.264 video in an MP4 file through FFmpeg's libraries: a constant frame
// rate, one video frame per frame given, each converted from the engine's RGBA (and scaled
// when a frame's size differs from the video's, as after a window resize).

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/VideoSink.h"

namespace frontend {

class VideoRecorder final : public VideoSink {
 public:
  using Settings = VideoSettings;

  // Creates the file and starts the video. Null and the reason in `error` when the file
  // cannot be written or no H.264 encoder is available.
  static std::unique_ptr<VideoRecorder> open(const std::string& path, const Settings& settings, std::string* error);
  ~VideoRecorder() override;
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  bool add(const eng::Image& frame) override;
  bool finish() override;
  int64_t framesWritten() const override { return frames_; }
  const std::string& error() const override { return error_; }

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

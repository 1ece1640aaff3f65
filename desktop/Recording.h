#pragma once
// A run recorded as a video: after every game frame the director's frame is drawn at the
// visible size and added to the video, with the progress line on the terminal.

#include <memory>
#include <string>

#include "desktop/RecordProgress.h"
#include "desktop/Script.h"
#include "desktop/VideoSink.h"
#include "engine/base/Math.h"
#include "engine/render/ClearedRows.h"

namespace eng {
class Director;
}

namespace frontend {

class Recording {
 public:
  // Starts the video at `path` of `size` for a run of `script` (its frames give the progress
  // line its estimate). Null and the reason in `error` when the file cannot be made.
  static std::unique_ptr<Recording> start(const std::string& path, eng::Size size, const Script& script,
                                          std::string* error);

  void addFrame(const eng::Director& director);
  // Closes the video; false and the reason in `error` when any frame or the file failed.
  bool finish(std::string* error);

  int64_t framesWritten() const { return video_->framesWritten(); }

 private:
  Recording(std::unique_ptr<VideoSink> video, int64_t totalFrames);
  std::unique_ptr<VideoSink> video_;
  RecordProgress progress_;
  eng::Image frame_;
  eng::ClearedRows cleared_;  // of frame_, drawn into every frame
};

// How many frames `script` runs at a frame interval of `frameSeconds`.
int64_t countScriptFrames(const Script& script, double frameSeconds);

}  // namespace frontend

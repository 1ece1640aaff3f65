/*
 * Turns a run into a video: start opens the sink and walks the script once to learn its length,
 * addFrame renders into an image it reuses and hands that to the sink, and finish closes the file.
 * The video and the estimate both use 60 frames per second.
 */
#include "desktop/Recording.h"

#include "desktop/ScriptTimeline.h"
#include "engine/runtime/Director.h"

namespace frontend {
namespace {
constexpr int kFps = 60;
}

int64_t countScriptFrames(const Script& script, double frameSeconds) {
  // Counting runs on a timeline of its own, so it does not advance whatever plays the script.
  ScriptTimeline timeline(script);
  int64_t frames = 0;
  for (;;) {
    const ScriptStep step = timeline.next(frameSeconds);
    if (step.kind == ScriptStep::Kind::End) return frames;
    if (step.kind == ScriptStep::Kind::Frame) ++frames;
  }
}

Recording::Recording(std::unique_ptr<VideoSink> video, int64_t totalFrames)
    : video_(std::move(video)), progress_(totalFrames, 1.0 / kFps) {}

std::unique_ptr<Recording> Recording::start(const std::string& path, eng::Size size, const Script& script,
                                            std::string* error) {
  VideoSettings settings;
  settings.width = int(size.width);
  settings.height = int(size.height);
  settings.fps = kFps;
  auto video = openVideo(path, settings, error);
  if (!video) return nullptr;
  return std::unique_ptr<Recording>(new Recording(std::move(video), countScriptFrames(script, 1.0 / kFps)));
}

void Recording::addFrame(const eng::Director& director) {
  const eng::Size size = director.getVisibleSize();
  // The image is made anew only when the visible size changes; otherwise each frame is drawn over
  // the last.
  if (frame_.width != int(size.width) || frame_.height != int(size.height))
    frame_ = eng::Image(int(size.width), int(size.height));
  director.render(frame_, &cleared_);
  video_->add(frame_);
  progress_.update(video_->framesWritten());
}

bool Recording::finish(std::string* error) {
  if (video_->finish()) return true;
  if (error) *error = video_->error();
  return false;
}

}  // namespace frontend

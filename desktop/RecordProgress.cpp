/*
 * Formats one status line and redraws it in place, with the time left extrapolated from the
 * average pace since construction. Each update stores the frame count, which the destructor prints
 * a last time and ends with a newline.
 */
#include "desktop/RecordProgress.h"

#include <unistd.h>

#include <cmath>

#include "engine/base/Log.h"

namespace frontend {

RecordProgress::RecordProgress(int64_t totalFrames, double frameSeconds, std::FILE* out)
    : total_(totalFrames), frameSeconds_(frameSeconds), out_(out), terminal_(isatty(fileno(out)) == 1) {}

RecordProgress::~RecordProgress() {
  if (!terminal_ || frames_ == 0) return;
  const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
  std::fprintf(out_, "\r%s\033[K\n", line(frames_, total_, frameSeconds_, wall).c_str());
}

std::string RecordProgress::line(int64_t frames, int64_t totalFrames, double frameSeconds, double wallSeconds) {
  std::string text = "recording: " + std::to_string(frames);
  if (totalFrames > 0) text += "/" + std::to_string(totalFrames);
  text += eng::formatString(" frames, %.1f s of game time", double(frames) * frameSeconds);
  if (totalFrames > 0 && frames > 0) {
    // Average wall time per frame times the frames left: 600 of 1200 after 12 s gives 12 / 600 *
    // 600 = 12 s. The clamp holds a run that passes its total at 0.
    const double left = wallSeconds / double(frames) * double(std::max<int64_t>(0, totalFrames - frames));
    text += eng::formatString(", about %.0f s left", std::ceil(left));
  }
  return text;
}

void RecordProgress::update(int64_t framesWritten) {
  // Stored ahead of the throttle below, so that the destructor's last line has the final count.
  frames_ = framesWritten;
  if (!terminal_) return;
  const Clock::time_point now = Clock::now();
  if (now - lastShown_ < std::chrono::milliseconds(250)) return;
  lastShown_ = now;
  const double wall = std::chrono::duration<double>(now - start_).count();
  std::fprintf(out_, "\r%s\033[K", line(frames_, total_, frameSeconds_, wall).c_str());
  std::fflush(out_);
}

}  // namespace frontend

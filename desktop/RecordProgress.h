#pragma once
// The line a recording keeps up to date on the terminal: frames written, game time and, when
// the length of the run is known, the time left. Silent when standard error is not a
// terminal, so logs and CI output stay clean.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace frontend {

class RecordProgress {
 public:
  // `totalFrames` 0 when the run's length is unknown (a window played by hand).
  RecordProgress(int64_t totalFrames, double frameSeconds, std::FILE* out = stderr);
  ~RecordProgress();

  void update(int64_t framesWritten);

  // The text of the line, e.g. "recording: 600/1200 frames, 10.0 s of game time, about 12 s left".
  static std::string line(int64_t frames, int64_t totalFrames, double frameSeconds, double wallSeconds);

 private:
  using Clock = std::chrono::steady_clock;
  int64_t total_;
  double frameSeconds_;
  std::FILE* out_;
  bool terminal_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastShown_{};
  int64_t frames_ = 0;
};

}  // namespace frontend

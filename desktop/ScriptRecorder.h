#pragma once
// Writes what a driver was asked to do as a script that replays it frame for frame: runs of
// frames become one `wait`, input phases become `down`, `move`, `up`, `key back`, ….

#include <string>
#include <vector>

#include "engine/runtime/HeadlessDriver.h"

namespace frontend {

class ScriptRecorder {
 public:
  // `secondsPerFrame` is the director's frame interval the script will be replayed at.
  explicit ScriptRecorder(double secondsPerFrame = 1.0 / 60) : secondsPerFrame_(secondsPerFrame) {}

  void add(const eng::DriverStep& step);
  // The script so far, one command per line, with `header` as its leading comment lines.
  std::string text(const std::vector<std::string>& header = {}) const;

 private:
  void flushWait();

  double secondsPerFrame_;
  std::vector<std::string> lines_;
  int pendingFrames_ = 0;
};

}  // namespace frontend

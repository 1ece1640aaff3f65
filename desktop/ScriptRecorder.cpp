/*
 * Collects driver steps as script lines. Frames only add to a count, and the next input writes
 * that count as one wait before its own line, which keeps waits and inputs in order. The script
 * text is the header, the lines and the count still pending.
 */
#include "desktop/ScriptRecorder.h"

#include <cstdio>

namespace frontend {
namespace {

// A number in as few digits as replay needs: up to `decimals` places, trailing zeros dropped.
std::string number(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  std::string s = buffer;
  // Only a number with a decimal point is trimmed, so 100 keeps its zeros, while 12.50 becomes
  // 12.5 and 3.00 becomes 3.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.001 at two places prints as -0.00, which the trimming leaves as
  // -0.
  return s == "-0" ? "0" : s;
}

std::string point(eng::Vec2 p) { return number(p.x, 2) + " " + number(p.y, 2); }

}  // namespace

void ScriptRecorder::flushWait() {
  if (pendingFrames_ == 0) return;
  // Four decimals replay to the same whole number of frames (the player rounds).
  lines_.push_back("wait " + number(pendingFrames_ * secondsPerFrame_, 4));
  pendingFrames_ = 0;
}

void ScriptRecorder::add(const eng::DriverStep& step) {
  using K = eng::DriverStep::Kind;
  if (step.kind == K::Frames) {
    pendingFrames_ += step.frames;
    return;
  }
  flushWait();
  switch (step.kind) {
    case K::Down: lines_.push_back("down " + point(step.point)); break;
    case K::Move: lines_.push_back("move " + point(step.point)); break;
    case K::Up: lines_.push_back("up " + point(step.point)); break;
    case K::KeyBack: lines_.push_back("key back"); break;
    case K::Background: lines_.push_back("background"); break;
    case K::Foreground: lines_.push_back("foreground"); break;
    case K::Frames: break;
  }
}

std::string ScriptRecorder::text(const std::vector<std::string>& header) const {
  std::string out;
  for (const auto& h : header) out += "# " + h + "\n";
  for (const auto& l : lines_) out += l + "\n";
  // Writes the pending wait without flushing it, so the recording can go on and still extend it.
  if (pendingFrames_ > 0) out += "wait " + number(pendingFrames_ * secondsPerFrame_, 4) + "\n";
  return out;
}

}  // namespace frontend

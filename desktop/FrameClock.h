#pragma once
// Paces fixed game frames against real time. Real time only decides *when* a frame runs; every
// frame still advances the game by the fixed interval, so a run is the same frames whatever
// the machine. A frame a little early (within `tolerance`) counts as due, so that a display at
// the game's own rate does not alternate between zero and two frames per refresh.

namespace frontend {

class FrameClock {
 public:
  // `maxFramesPerCall` bounds the catch-up after a stall (a slow frame, a breakpoint, a dragged
  // window): the game then runs slower for a moment rather than racing through missed frames.
  explicit FrameClock(int maxFramesPerCall = 4, double tolerance = 0.001)
      : maxFrames_(maxFramesPerCall), tolerance_(tolerance) {}

  // Adds `elapsedSeconds` of real time and answers how many frames of `interval` seconds are
  // due now (0 to maxFramesPerCall). Time beyond the cap is dropped.
  int advance(double elapsedSeconds, double interval);
  // Seconds of real time until the next frame is due; 0 if one is due already.
  double untilNext(double interval) const;

 private:
  int maxFrames_;
  double tolerance_;
  double owed_ = 0;  // real time not yet turned into frames
};

}  // namespace frontend

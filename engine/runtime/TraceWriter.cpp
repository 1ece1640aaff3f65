/*
 * Formats each trace event as one line of text, and picks one channel's texts out of the recorded
 * events.
 */
#include "engine/runtime/TraceWriter.h"

namespace eng {

void TraceWriter::event(std::string_view channel, std::string_view text) {
  if (!out_) return;
  std::fprintf(out_, "%.3f %.*s: %.*s\n", clock_ ? clock_() : 0.0, int(channel.size()), channel.data(),
               int(text.size()), text.data());
  // Flushed per event, so lines already written survive a crash.
  std::fflush(out_);
}

std::vector<std::string> TraceRecorder::of(std::string_view channel) const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.channel == channel) out.push_back(e.text);
  return out;
}

}  // namespace eng

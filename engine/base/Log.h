#pragma once
// The engine's log and the trace that hangs off it. Every log line is printf-formatted,
// written to the console and handed to the trace sink as a "log" event. Other subsystems
// (scenes, audio, host, store) write their own channels to the same sink.
//
// The sink is process-wide because the log is: a headless run points it at the trace file,
// tests point it at a recorder. Nothing else in the engine is global.

#include <string>
#include <string_view>

namespace eng {

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void event(std::string_view channel, std::string_view text) = 0;
};

// The sink is not owned; pass nullptr to detach. Returns the previous sink.
TraceSink* setTraceSink(TraceSink* sink);
TraceSink* traceSink();

// Writes one event to the sink, if any.
void trace(std::string_view channel, std::string_view text);

// Whether log lines are echoed to stderr (on by default; a trace on stdout turns it off
// so that the two do not interleave).
void setLogEcho(bool on);

// A log line is escaped before it is written: "\n", "\r", "\t", "\\" and other bytes
// below 0x20 as "\xNN", so that one line is always one event.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string escapeControlCharacters(std::string_view text);
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number in its shortest form, as %g prints it: 0.3, 0, 1.
std::string shortNumber(double v);

}  // namespace eng

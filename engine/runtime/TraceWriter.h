#pragma once
// Writes trace events as lines "TIME CHANNEL: EVENT", TIME in seconds of game time with three
// decimals ("10.117 scene: HelloWorld").

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

class TraceWriter : public TraceSink {
 public:
  // `out` is not owned; `clock` gives the game time.
  TraceWriter(std::FILE* out, std::function<double()> clock) : out_(out), clock_(std::move(clock)) {}
  void event(std::string_view channel, std::string_view text) override;

 private:
  std::FILE* out_;
  std::function<double()> clock_;
};

// Keeps events in memory; tests read them back.
class TraceRecorder : public TraceSink {
 public:
  struct Event {
    std::string channel, text;
    bool operator==(const Event&) const = default;
  };
  void event(std::string_view channel, std::string_view text) override {
    events.push_back({std::string(channel), std::string(text)});
  }
  // Events of one channel, in order.
  std::vector<std::string> of(std::string_view channel) const;
  std::vector<Event> events;
};

}  // namespace eng

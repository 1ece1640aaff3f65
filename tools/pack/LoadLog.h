#pragma once
// Catches the engine's log lines while one asset loads, so that a check reports the loader's
// own words for what went wrong (the engine's loaders log and fall back rather than fail).
// The checker turns the log's echo off, so that the lines appear once, in the findings.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace pack {

class LoadLog final : public eng::TraceSink {
 public:
  LoadLog() : previous_(eng::setTraceSink(this)) {}
  ~LoadLog() override { eng::setTraceSink(previous_); }
  LoadLog(const LoadLog&) = delete;
  LoadLog& operator=(const LoadLog&) = delete;

  void event(std::string_view channel, std::string_view text) override {
    if (channel == "log") lines_.emplace_back(text);
  }
  // Every line so far joined with "; ", or `fallback` when there is none.
  std::string summary(const std::string& fallback) const {
    if (lines_.empty()) return fallback;
    std::string out;
    for (const std::string& line : lines_) out += (out.empty() ? "" : "; ") + line;
    return out;
  }
  void clear() { lines_.clear(); }

 private:
  eng::TraceSink* previous_;
  std::vector<std::string> lines_;
};

}  // namespace pack

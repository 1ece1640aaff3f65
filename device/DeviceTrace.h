#pragma once
// Where the engine's log and trace go while the game runs on a device: log lines to the
// device's log, and every event to the trace file when the host asked for one.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/TraceWriter.h"

namespace device {

class DeviceTrace : public eng::TraceSink {
 public:
  // `path` empty: no trace file. A file that cannot be written is reported and skipped; the
  // game runs without it. `clock` gives the game time.
  DeviceTrace(const std::string& path, std::function<double()> clock);
  ~DeviceTrace() override;
  DeviceTrace(const DeviceTrace&) = delete;
  DeviceTrace& operator=(const DeviceTrace&) = delete;

  void event(std::string_view channel, std::string_view text) override;

 private:
  std::FILE* file_ = nullptr;
  std::unique_ptr<eng::TraceWriter> writer_;
};

}  // namespace device

/*
 * Routes engine events: the log channel goes to the device's log, and every channel goes to the
 * writer, which exists only if the file opened.
 */
#include "device/DeviceTrace.h"

#include "device/DeviceLog.h"

namespace device {

DeviceTrace::DeviceTrace(const std::string& path, std::function<double()> clock) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    platformLog("GAME: cannot write the trace file " + path + "; the game runs without a trace");
    return;
  }
  writer_ = std::make_unique<eng::TraceWriter>(file_, std::move(clock));
}

DeviceTrace::~DeviceTrace() {
  // The writer was given this same FILE, so it goes before the file is closed.
  writer_.reset();
  if (file_) std::fclose(file_);
}

void DeviceTrace::event(std::string_view channel, std::string_view text) {
  if (channel == "log") platformLog(text);
  if (writer_) writer_->event(channel, text);
}

}  // namespace device

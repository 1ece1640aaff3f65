#pragma once
// A private virtual X server (Xvfb) for window tests: started on a free display number,
// pointed at by DISPLAY while it lives, stopped afterwards.

#include <string>
#include <sys/types.h>

namespace testing_support {

class VirtualDisplay {
 public:
  // Starts Xvfb with one 1280 × 1024 screen. If that fails, `error()` says why.
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  explicit operator bool() const { return !name_.empty(); }
  const std::string& name() const { return name_; }  // ":N"
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string error_;
  std::string savedDisplay_, savedWayland_, savedDriver_, savedRenderer_, savedAcceleration_;
};

}  // namespace testing_support

/*
 * Writes each line to the platform's log through a null-terminated copy, since a string_view need
 * not end in one.
 */
#include "device/DeviceLog.h"

#include <cstdio>
#include <string>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace device {

void platformLog(std::string_view line) {
  const std::string text(line);
#ifdef __ANDROID__
  __android_log_write(ANDROID_LOG_INFO, "tarnwick", text.c_str());
#else
  std::fprintf(stderr, "%s\n", text.c_str());
#endif
}

}  // namespace device

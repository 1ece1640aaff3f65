#pragma once
// The device's own log: the system log on Android (tag "tarnwick"), standard error elsewhere
// (a desktop VM running the library in tests).

#include <string_view>

namespace device {

void platformLog(std::string_view line);

}  // namespace device

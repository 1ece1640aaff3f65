// Any text as a front-end script: parsed into commands or refused with a line number.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const frontend::Script script = frontend::parseScript(in);
  if (script.error && script.error->line <= 0) __builtin_trap();
  return 0;
}

#pragma once
// tarnwick [--headless] [--script FILE|-] [--assets DIR] [--data DIR] [--size WxH]
//          [--trace FILE] [--seed N] [--threads N]

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace frontend {

struct Options {
  bool headless = false;
  std::string script;  // "" none, "-" standard input
  std::string assets;  // "" the generated placeholder pack
  std::string data;    // "" the default data directory
  eng::Size size{1024, 768};
  std::string trace;   // "" standard output
  uint64_t seed = 1;
  int threads = 0;     // drawing threads; 0 one per hardware thread
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::optional<std::string> error;
};

ParsedOptions parseCommandLine(const std::vector<std::string>& args);
const char* usage();

}  // namespace frontend

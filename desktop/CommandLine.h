#pragma once
// The tarnwick command line. Every option is one entry of the table in CommandLine.cpp with
// its help line, so adding an option is adding an entry (and its field here).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace frontend {

// Who draws: Default is the GPU in the window (software when no GL context can be made) and
// software headless.
enum class Renderer { Default, Software, Gpu };

struct Options {
  bool headless = false;
  std::string script;  // "" none, "-" standard input
  std::string assets;  // "" the pack beside the installed game, else the generated one
  std::string data;    // "" the default data directory
  eng::Size size{1024, 768};
  std::string trace;   // "" standard output
  uint64_t seed = 1;
  std::string record;  // "" no video; otherwise the MP4 file to write
  int threads = 0;     // drawing threads; 0 one per hardware thread
  Renderer renderer = Renderer::Default;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::optional<std::string> error;  // names the option and how to put it right
};

ParsedOptions parseCommandLine(const std::vector<std::string>& args);

// The usage line and one line per option, for --help.
std::string helpText();
// A short reminder printed after an error.
const char* usage();
// "tarnwick VERSION".
std::string versionText();

}  // namespace frontend

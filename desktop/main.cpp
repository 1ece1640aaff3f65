// The tarnwick front end: runs the game in a window (the default) or headless on a virtual
// clock (--headless: scripts, tests, CI).

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "desktop/CommandLine.h"
#include "desktop/GameRun.h"
#include "desktop/HeadlessFrontEnd.h"
#include "desktop/PackLocation.h"
#include "desktop/Script.h"
#ifdef TARNWICK_WITH_SDL
#include "desktop/WindowFrontEnd.h"
#endif

#ifndef TARNWICK_PACK_DIR
// Used only when the build defines no pack directory; being relative, it depends on the directory
// the program is started from.
#define TARNWICK_PACK_DIR "assets"
#endif

namespace {

// The front end the options ask for, or null (with a message) when it cannot be had.
std::unique_ptr<frontend::FrontEnd> makeFrontEnd(const frontend::Options& options) {
  // Decided before the SDL branch, so headless runs work in builds without SDL and open no window.
  if (options.headless) return std::make_unique<frontend::HeadlessFrontEnd>(options.renderer);
#ifdef TARNWICK_WITH_SDL
  std::string error;
  if (auto window = frontend::WindowFrontEnd::open(options.size, options.renderer, &error)) return window;
  std::fprintf(stderr, "tarnwick: %s; run with --headless to play without a window\n", error.c_str());
  return nullptr;
#else
  std::fprintf(stderr, "tarnwick: this build has no window front end; run with --headless\n");
  return nullptr;
#endif
}

}  // namespace

// Exits with 2 for a bad command line or script and 1 when no front end can be made; otherwise the
// status is 0 for help and version, or whatever runGame() returns.
int main(int argc, char** argv) {
  const frontend::ParsedOptions parsed = frontend::parseCommandLine({argv + 1, argv + argc});
  if (parsed.error) {
    std::fprintf(stderr, "tarnwick: %s\n%s", parsed.error->c_str(), frontend::usage());
    return 2;
  }
  // A copy, because parsed is const and the asset directory may still be filled in below.
  frontend::Options options = parsed.options;
  if (options.help) {
    std::fputs(frontend::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(frontend::versionText().c_str(), stdout);
    return 0;
  }
  if (options.assets.empty()) options.assets = frontend::defaultPackDirectory(TARNWICK_PACK_DIR);

  frontend::Script script;
  if (!options.script.empty()) {
    std::ifstream file;
    if (options.script != "-") {
      file.open(options.script);
      if (!file) {
        std::fprintf(stderr, "tarnwick: --script: cannot read %s; give an existing script file, or - for standard input\n",
                     options.script.c_str());
        return 2;
      }
    }
    // Both branches bind as std::istream, so nothing is copied; for "-" the file stays unopened
    // and is not read.
    script = frontend::parseScript(options.script == "-" ? std::cin : file);
    if (script.error) {
      std::fprintf(stderr, "tarnwick: %s:%d: %s\n", options.script.c_str(), script.error->line,
                   script.error->message.c_str());
      return 2;
    }
  }

  // Made only after the script has parsed, so a script error is reported without a window opening
  // first.
  auto frontEnd = makeFrontEnd(options);
  if (!frontEnd) return 1;
  return frontend::runGame(options, script, *frontEnd);
}

// The tarnwick front end: runs the game headless on a virtual clock (scripts, tests, CI) or in
// a window.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/EntryHook.h"
#include "desktop/CommandLine.h"
#include "desktop/Script.h"
#include "desktop/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/TraceWriter.h"
#include "platform/HostBridge.h"

#ifndef TARNWICK_PACK_DIR
#define TARNWICK_PACK_DIR "assets"
#endif

namespace {

int runHeadless(const frontend::Options& options, const frontend::Script& script) {
  std::FILE* traceFile = stdout;
  if (!options.trace.empty()) {
    traceFile = std::fopen(options.trace.c_str(), "w");
    if (!traceFile) {
      std::fprintf(stderr, "tarnwick: cannot write the trace file %s\n", options.trace.c_str());
      return 2;
    }
  }
  eng::setLogEcho(!options.trace.empty());

  eng::EngineOptions engineOptions;
  engineOptions.assetRoot = options.assets.empty() ? TARNWICK_PACK_DIR : options.assets;
  engineOptions.dataDirectory = options.data;
  engineOptions.visibleSize = options.size;
  engineOptions.seed = options.seed;

  int status = 0;
  {
    // The trace clock reads the director, so the trace sink lives inside the engine's lifetime.
    std::unique_ptr<eng::Engine> engine;
    eng::TraceWriter trace(traceFile, [&engine] { return engine ? engine->director().getTime() : 0.0; });
    eng::setTraceSink(&trace);
    engine = std::make_unique<eng::Engine>(engineOptions);

    game::TraceHost host;
    tarnwick_library_loaded(nullptr, &host);
    eng::HeadlessDriver driver(*engine, game::theApplication());
    driver.launch();
    if (!frontend::runScript(script, driver, [&host] { return host.exitRequested(); })) status = 1;
    engine.reset();
    eng::setTraceSink(nullptr);
  }
  if (traceFile != stdout) std::fclose(traceFile);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const frontend::ParsedOptions parsed = frontend::parseCommandLine({argv + 1, argv + argc});
  if (parsed.error) {
    std::fprintf(stderr, "tarnwick: %s\n%s", parsed.error->c_str(), frontend::usage());
    return 2;
  }
  const frontend::Options& options = parsed.options;
  if (options.help) {
    std::fputs(frontend::usage(), stdout);
    return 0;
  }

  frontend::Script script;
  if (!options.script.empty()) {
    std::ifstream file;
    if (options.script != "-") {
      file.open(options.script);
      if (!file) {
        std::fprintf(stderr, "tarnwick: cannot read the script %s\n", options.script.c_str());
        return 2;
      }
    }
    script = frontend::parseScript(options.script == "-" ? std::cin : file);
    if (script.error) {
      std::fprintf(stderr, "tarnwick: %s:%d: %s\n", options.script.c_str(), script.error->line,
                   script.error->message.c_str());
      return 2;
    }
  }

  if (!options.headless) std::fprintf(stderr, "tarnwick: this build has no window front end; running headless\n");
  return runHeadless(options, script);
}

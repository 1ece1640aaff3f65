/*
 * Carries out one run from start to finish and turns its outcome into the exit status. The
 * outputs, trace file and video, are opened first, so a bad path ends the run before an engine
 * exists. Then the trace sink, engine, host and application are set up in that order, the front
 * end plays, and the parts are taken down before the files are finished.
 */
#include "desktop/GameRun.h"

#include <cstdio>
#include <memory>

#include "app/EntryHook.h"
#include "desktop/Recording.h"
#include "engine/base/Log.h"
#include "engine/render/RasterizerThreads.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/TraceWriter.h"
#include "platform/HostBridge.h"

namespace frontend {

int runGame(const Options& options, const Script& script, FrontEnd& frontEnd) {
  std::FILE* traceFile = stdout;
  if (!options.trace.empty()) {
    traceFile = std::fopen(options.trace.c_str(), "w");
    if (!traceFile) {
      std::fprintf(stderr, "tarnwick: cannot write the trace file %s\n", options.trace.c_str());
      return 2;
    }
  }
  eng::setLogEcho(!options.trace.empty());
  eng::setDrawingThreads(options.threads);

  std::unique_ptr<Recording> recording;
  if (!options.record.empty()) {
    std::string error;
    recording = Recording::start(options.record, options.size, script, &error);
    if (!recording) {
      std::fprintf(stderr, "tarnwick: --record: cannot record to %s (%s); give a writable .mp4 path\n",
                   options.record.c_str(), error.c_str());
      // This early return has to close the trace file itself, since a plain FILE pointer has no
      // owner to do it.
      if (traceFile != stdout) std::fclose(traceFile);
      return 1;
    }
  }

  eng::EngineOptions engineOptions;
  engineOptions.assetRoot = options.assets;
  engineOptions.dataDirectory = options.data;
  engineOptions.visibleSize = options.size;
  engineOptions.seed = options.seed;

  int status = 0;
  {
    // The trace clock reads the director, so the trace sink lives inside the engine's lifetime.
    std::unique_ptr<eng::Engine> engine;
    // The clock captures the pointer by reference, because the engine is made after the trace.
    // Until it is assigned, lines are stamped 0.0, including those written while the engine is
    // being built.
    eng::TraceWriter trace(traceFile, [&engine] { return engine ? engine->director().getTime() : 0.0; });
    eng::TraceSink* previous = eng::setTraceSink(&trace);
    engine = std::make_unique<eng::Engine>(engineOptions, frontEnd.makeAudio(engineOptions.assetRoot));

    game::TraceHost host;
    tarnwick_library_loaded(nullptr, &host);
    if (recording) frontEnd.setFrameObserver([&] { recording->addFrame(engine->director()); });
    status = frontEnd.run(*engine, *game::theApplication(), script, [&host] { return host.exitRequested(); });
    // The observer refers to this function's locals, so it is removed before they go.
    frontEnd.setFrameObserver({});
    // The engine goes while the sink is still installed, so what it traces on the way out is kept;
    // the old sink returns before `trace` is destroyed.
    engine.reset();
    eng::setTraceSink(previous);
  }
  if (traceFile != stdout) std::fclose(traceFile);
  else std::fflush(stdout);
  if (recording) {
    std::string error;
    // The video is finished even after a failed run, and a failure here replaces the front end's
    // status with 1.
    if (!recording->finish(&error)) {
      std::fprintf(stderr, "tarnwick: --record: the video %s is incomplete: %s\n", options.record.c_str(), error.c_str());
      return 1;
    }
  }
  return status;
}

}  // namespace frontend

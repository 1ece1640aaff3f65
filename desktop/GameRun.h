#pragma once
// One run of the game, the same for every front end: the trace (standard output or
// `options.trace`), the engine made from the options with the front end's audio, the host that
// traces its calls, the library's entry hook, then the front end plays.

#include "desktop/CommandLine.h"
#include "desktop/FrontEnd.h"
#include "desktop/Script.h"

namespace frontend {

// `options.assets` must name the asset root (main fills in the default). Returns the exit
// status: the front end's, 2 when the trace file cannot be written, 1 when the video asked for
// with `options.record` cannot be written.
int runGame(const Options& options, const Script& script, FrontEnd& frontEnd);

}  // namespace frontend

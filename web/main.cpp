// The game in a web page. The page (web/page/game.js) passes the query's options as arguments
// (`?seed=N` becomes `--seed N`), mounts the persistent data directory, then calls main, which
// sets the game up and returns; from then on the page drives it through the calls below, one
// animation frame at a time.

#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "desktop/CommandLine.h"
#include "web/WebGame.h"

namespace {

std::unique_ptr<web::WebGame> theGame;

web::WebOptions optionsFrom(int argc, char** argv) {
  web::WebOptions options;
  const frontend::ParsedOptions parsed = frontend::parseCommandLine({argv + 1, argv + argc});
  if (parsed.error) std::fprintf(stderr, "tarnwick: %s; playing with seed %llu\n", parsed.error->c_str(),
                                 (unsigned long long)options.seed);
  else options.seed = parsed.options.seed;
  return options;
}

eng::TouchPhase phaseOf(int phase) {
  switch (phase) {
    case 0: return eng::TouchPhase::Began;
    case 1: return eng::TouchPhase::Moved;
    case 2: return eng::TouchPhase::Ended;
    default: return eng::TouchPhase::Cancelled;
  }
}

}  // namespace

int main(int argc, char** argv) {
  theGame = std::make_unique<web::WebGame>(optionsFrom(argc, argv));
  if (!theGame->launch()) {
    std::fprintf(stderr, "tarnwick: the game did not start\n");
    theGame.reset();
    return 1;
  }
  return 0;
}

// The page's calls. Before main has set the game up (or after a failed launch) they do nothing.
extern "C" {

EMSCRIPTEN_KEEPALIVE int tarnwick_advance(double elapsedSeconds) { return theGame && theGame->advance(elapsedSeconds); }
EMSCRIPTEN_KEEPALIVE const void* tarnwick_frame_pixels() { return theGame ? theGame->frame().pixels.data() : nullptr; }
EMSCRIPTEN_KEEPALIVE int tarnwick_frame_width() { return theGame ? theGame->frame().width : 0; }
EMSCRIPTEN_KEEPALIVE int tarnwick_frame_height() { return theGame ? theGame->frame().height : 0; }
EMSCRIPTEN_KEEPALIVE double tarnwick_frame_count() { return theGame ? double(theGame->frameCount()) : 0; }

// `phase`: 0 began, 1 moved, 2 ended, 3 cancelled.
EMSCRIPTEN_KEEPALIVE void tarnwick_touch(int phase, int id, float x, float y) {
  if (theGame) theGame->touch(phaseOf(phase), id, {x, y});
}
EMSCRIPTEN_KEEPALIVE void tarnwick_back_key() {
  if (theGame) theGame->backKey();
}
EMSCRIPTEN_KEEPALIVE void tarnwick_set_hidden(int hidden) {
  if (theGame) theGame->setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE int tarnwick_take_storage_dirty() { return theGame && theGame->takeStorageDirty(); }

}  // extern "C"

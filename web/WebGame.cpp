/*
 * Ties the engine, the application and the page together for one run. The constructor installs the
 * trace, builds the engine and then fetches the application; launch must succeed before the page
 * starts calling advance. Each advance ticks the engine, looks for new photos and then draws at
 * most once. Trace events and photo checks both raise storageDirty_, which the page collects
 * through takeStorageDirty.
 */
#include "web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/EntryHook.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "web/WebAudio.h"

// The slice copies the bytes out of the wasm heap, so the caller may free its buffer on return.
EM_JS(void, js_offer_photo, (const char* name, const uint8_t* bytes, size_t size), {
  Module.tarnwickHost.offerPhoto(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});

namespace web {
namespace {

bool isPhotoName(const std::string& name) {
  return name.rfind("screenshot", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// Every photo in the data directory with its last write time.
std::map<std::string, int64_t> photosIn(const std::string& dir) {
  std::map<std::string, int64_t> found;
  std::error_code error;
  // With the error_code overload, a directory that cannot be opened yields an empty map instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (!isPhotoName(name) || !entry.is_regular_file(error)) continue;
    found[name] = int64_t(entry.last_write_time(error).time_since_epoch().count());
  }
  return found;
}

}  // namespace

// The trace on standard output; a "store" event means the settings file was just written.
class WebGame::Trace : public eng::TraceSink {
 public:
  Trace(std::function<double()> clock, bool& storageDirty) : writer_(stdout, std::move(clock)), dirty_(storageDirty) {}
  void event(std::string_view channel, std::string_view text) override {
    writer_.event(channel, text);
    if (channel == "store") dirty_ = true;
  }

 private:
  eng::TraceWriter writer_;
  bool& dirty_;
};

WebGame::WebGame(const WebOptions& options) {
  eng::setLogEcho(false);  // log lines reach the console as trace events already
  // The sink is installed before the engine exists, so events raised during its construction are
  // stamped 0.0.
  trace_ = std::make_unique<Trace>([this] { return engine_ ? engine_->director().getTime() : 0.0; }, storageDirty_);
  eng::setTraceSink(trace_.get());

  eng::EngineOptions engineOptions;
  engineOptions.assetRoot = options.assets;
  engineOptions.dataDirectory = options.data;
  engineOptions.visibleSize = {1024, 768};
  engineOptions.seed = options.seed;
  engine_ = std::make_unique<eng::Engine>(
      engineOptions, std::make_unique<eng::TracingAudio>(std::make_unique<WebAudio>(engineOptions.assetRoot)));
  photos_ = photosIn(engine_->writablePath());  // kept from an earlier visit: not offered again

  tarnwick_library_loaded(nullptr, &host_);
  app_ = game::theApplication();
}

WebGame::~WebGame() {
  // The engine goes first, while the sink is still installed, so events from its teardown have
  // somewhere to go. The sink is then cleared before trace_ is destroyed.
  engine_.reset();
  eng::setTraceSink(nullptr);
}

bool WebGame::launch() {
  (void)app_->surfaceAttributes();
  return app_->applicationDidFinishLaunching(*engine_);
}

uint64_t WebGame::frameCount() const { return engine_->director().getFrameCount(); }

bool WebGame::advance(double elapsedSeconds) {
  eng::Director& director = engine_->director();
  const double interval = director.getAnimationInterval();
  const int due = clock_.advance(elapsedSeconds, interval);
  // If three frames are due, this ticks three times by the same interval, but only the last state
  // is drawn.
  for (int i = 0; i < due; ++i) director.tick(interval);
  if (due > 0) offerNewPhotos();
  // While hidden, due frames still tick and photos are still offered; only the drawing is skipped.
  if (due == 0 || hidden_) return false;
  const eng::Size size = director.getVisibleSize();
  if (frame_.width != int(size.width) || frame_.height != int(size.height))
    frame_ = eng::Image(int(size.width), int(size.height));
  director.render(frame_, &cleared_);
  return true;
}

void WebGame::touch(eng::TouchPhase phase, int id, eng::Vec2 point) { engine_->director().queueTouch(phase, id, point); }

void WebGame::backKey() { engine_->director().queueKeyRelease(eng::KeyCode::Back); }

void WebGame::setHidden(bool hidden) {
  // Repeated calls with the same state stop here, so the application sees background and
  // foreground calls strictly alternate.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) app_->applicationDidEnterBackground();
  else app_->applicationWillEnterForeground();
}

bool WebGame::takeStorageDirty() {
  const bool dirty = storageDirty_;
  storageDirty_ = false;
  return dirty;
}

// A photo is new when its file is, or when it was written again since it was offered.
void WebGame::offerNewPhotos() {
  const std::string dir = engine_->writablePath();
  for (const auto& [name, written] : photosIn(dir)) {
    auto known = photos_.find(name);
    // Times are compared for equality, not order, so a file whose time moved backwards is offered
    // again too.
    if (known != photos_.end() && known->second == written) continue;
    photos_[name] = written;
    storageDirty_ = true;
    // Plain concatenation: dir has to end with a separator.
    std::ifstream file(dir + name, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    js_offer_photo(name.c_str(), bytes.data(), bytes.size());
  }
}

}  // namespace web

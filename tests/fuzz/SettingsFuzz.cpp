// Any bytes as the settings file: read, salvaged or set aside, then written again. Runs in a
// directory of its own that is emptied after every input.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"

namespace {
const std::filesystem::path& directory() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("settings-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    eng::setLogEcho(false);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = (directory() / "settings.txt").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  {
    eng::KeyValueStore store(path);
    const int level = store.getInteger("Level");
    const int next = level == INT_MAX ? 0 : level + 1;
    store.setInteger("Level", next);
    if (store.flush() && eng::KeyValueStore(path).getInteger("Level") != next) __builtin_trap();
  }
  for (const auto& entry : std::filesystem::directory_iterator(directory())) std::filesystem::remove_all(entry.path());
  return 0;
}

#include "engine/render/FontCache.h"

namespace eng {

// Looks fonts up by name, reading and parsing the file on the first request.
std::shared_ptr<Font> FontCache::get(std::string_view name) {
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
  std::shared_ptr<Font> font;
  if (auto bytes = assets_.readBytes(name)) {
    std::string error;
    font = Font::fromBytes(std::move(*bytes), &error);
    if (!font) assets_.reportOnce("FONT: cannot read font (" + error + ")", name);
  }
  // Null is stored too, so a failed name is not read again.
  fonts_.emplace(std::string(name), font);
  return font;
}

}  // namespace eng

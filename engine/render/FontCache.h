#pragma once
// Fonts by asset name, loaded once and shared by the labels that use them.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/AssetPaths.h"
#include "engine/render/Font.h"

namespace eng {

class FontCache {
 public:
  explicit FontCache(const AssetPaths& assets) : assets_(assets) {}
  // The font of `name` ("fonts/arial.ttf"), or nullptr (logged once) when it cannot be read.
  std::shared_ptr<Font> get(std::string_view name);

 private:
  const AssetPaths& assets_;
  std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts_;
};

}  // namespace eng

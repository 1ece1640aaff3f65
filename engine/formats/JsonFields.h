#pragma once
// Reads fields of parsed JSON objects without throwing. The first problem met is kept (with
// the context the caller set, e.g. "bone 'arm'") so that a loader can give up with one log
// line that says what was wrong. Internal to engine/formats.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/Rasterizer.h"

namespace eng::formats {

using Json = nlohmann::json;

class JsonFields {
 public:
  // Names the object being read in later error messages.
  void setContext(std::string context) { context_ = std::move(context); }

  // The member, or nullptr when `object` is not an object or the member is missing or null.
  static const Json* member(const Json& object, std::string_view key);

  // A finite number within ±1e9; missing or null gives `fallback`; anything else fails.
  float number(const Json& object, std::string_view key, float fallback);
  std::string text(const Json& object, std::string_view key, std::string_view fallback = {});
  bool flag(const Json& object, std::string_view key, bool fallback);
  // "RRGGBBAA" / "RRGGBB".
  Color4 color(const Json& object, std::string_view key, Color4 fallback);
  // The member if it is an object (or array); missing gives nullptr; another type fails.
  const Json* object(const Json& object, std::string_view key);
  const Json* array(const Json& object, std::string_view key);

  // Records a problem (only the first is kept) and returns false.
  bool fail(std::string_view problem);
  bool failField(std::string_view key, std::string_view problem);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string context_;
  std::string error_;
};

}  // namespace eng::formats

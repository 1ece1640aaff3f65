/*
 * Typed access to JSON members in which a wrong type or range records an error instead of
 * throwing. The readers look a member up through member() and report through failField() and
 * fail(). After a failure they still return a usable fallback, so a loader can read a whole object
 * and check ok() afterwards.
 */
#include "engine/formats/JsonFields.h"

#include <cmath>

#include "engine/formats/TextFields.h"

namespace eng::formats {

// The result points into `object`, so it lasts only as long as that value stays unchanged.
const Json* JsonFields::member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool JsonFields::fail(std::string_view problem) {
  // The context is joined in now, so a later setContext() does not alter a stored error. With
  // context "bone 'arm'" a bad x reads "bone 'arm': 'x' is not a number".
  if (error_.empty()) error_ = context_.empty() ? std::string(problem) : context_ + ": " + std::string(problem);
  return false;
}

bool JsonFields::failField(std::string_view key, std::string_view problem) {
  return fail("'" + std::string(key) + "' " + std::string(problem));
}

float JsonFields::number(const Json& object, std::string_view key, float fallback) {
  const Json* value = member(object, key);
  if (!value) return fallback;
  // The comma operator records the problem, discards the false and returns the fallback.
  if (!value->is_number()) return failField(key, "is not a number"), fallback;
  const double v = value->get<double>();
  // Tested as a double, before narrowing: a value such as 1e300 does not fit a float.
  if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) return failField(key, "is out of range"), fallback;
  return float(v);
}

std::string JsonFields::text(const Json& object, std::string_view key, std::string_view fallback) {
  const Json* value = member(object, key);
  if (!value) return std::string(fallback);
  if (!value->is_string()) return failField(key, "is not a string"), std::string(fallback);
  return value->get<std::string>();
}

bool JsonFields::flag(const Json& object, std::string_view key, bool fallback) {
  const Json* value = member(object, key);
  if (!value) return fallback;
  // Numbers do not count as flags: 0 or 1 here is an error.
  if (!value->is_boolean()) return failField(key, "is not true or false"), fallback;
  return value->get<bool>();
}

Color4 JsonFields::color(const Json& object, std::string_view key, Color4 fallback) {
  const Json* value = member(object, key);
  if (!value) return fallback;
  if (!value->is_string()) return failField(key, "is not a colour string"), fallback;
  const auto parsed = parseHexColor(value->get_ref<const std::string&>());
  if (!parsed) return failField(key, "is not an RRGGBB(AA) colour"), fallback;
  return *parsed;
}

const Json* JsonFields::object(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  // A missing member and one of the wrong type both give nullptr; only ok() tells them apart.
  if (value && !value->is_object()) return failField(key, "is not an object"), nullptr;
  return value;
}

const Json* JsonFields::array(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value && !value->is_array()) return failField(key, "is not an array"), nullptr;
  return value;
}

}  // namespace eng::formats

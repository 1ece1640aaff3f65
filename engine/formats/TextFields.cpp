/*
 * Turns short pieces of text into numbers, lists, colours and flags, returning nullopt where a
 * value does not read in full. trim and splitList return views into the caller's text, which has
 * to outlive them. parseNumber trims its input itself; parseHexColor and parseBool take the text
 * exactly as given.
 */
#include "engine/formats/TextFields.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace eng::formats {

std::string_view trim(std::string_view text) {
  const char* space = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::optional<double> parseNumber(std::string_view text) {
  text = trim(text);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse has to reach the end of the text: "12px" stops at the p and gives nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
  // Standard libraries without floating-point from_chars (the web build's): strtod on a copy,
  // held to the same plain decimal form.
  if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
  // strtod needs a terminating null, which a view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
#endif
  // "inf" and "nan" parse as numbers, so they are refused here.
  if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) return std::nullopt;
  return value;
}

// Empty parts are kept: "1,,2" gives three parts, and a trailing separator adds an empty one.
std::vector<std::string_view> splitList(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(trim(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color4> parseHexColor(std::string_view text) {
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha stays 1 when only six digits come. "FF8000" gives 1, 128/255 (about 0.502), 0 and 1.
  float channel[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[i / 2] = float(hi * 16 + lo) / 255.0f;
  }
  return Color4{channel[0], channel[1], channel[2], channel[3]};
}

std::optional<bool> parseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

}  // namespace eng::formats

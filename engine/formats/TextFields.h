#pragma once
// Small strict readers for the text fields of the asset formats (atlas lines, hex colours).
// Internal to engine/formats. None of them throws; a field that does not read returns nothing.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Rasterizer.h"

namespace eng::formats {

// Numbers beyond this magnitude are treated as damage: they would overflow float arithmetic
// or int conversion long before any real asset needs them.
constexpr double kMaxMagnitude = 1e9;

std::string_view trim(std::string_view text);

// The whole field as a finite number within ±kMaxMagnitude ("12", "-0.5", "1e3").
std::optional<double> parseNumber(std::string_view text);

// "a, b ,c" → {"a", "b", "c"}; an empty text gives one empty part.
std::vector<std::string_view> splitList(std::string_view text, char separator = ',');

// "RRGGBBAA", or "RRGGBB" with alpha FF, to a straight-alpha colour with channels 0–1.
std::optional<Color4> parseHexColor(std::string_view text);

// Case-sensitive "true"/"false".
std::optional<bool> parseBool(std::string_view text);

}  // namespace eng::formats

#pragma once
// Decoding of data embedded in text files: base64, then a gzip stream. Internal to
// engine/formats; both refuse damaged input instead of guessing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng::formats {

// Standard base64; whitespace anywhere is skipped; '=' padding optional. Nothing on any other
// character or a dangling single symbol.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

// Inflates a gzip stream (the gzip wrapper is required). Refuses output above `maxBytes`,
// which keeps a tiny forged stream from expanding into gigabytes.
std::optional<std::vector<uint8_t>> gunzip(const std::vector<uint8_t>& data, size_t maxBytes);

}  // namespace eng::formats

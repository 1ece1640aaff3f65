#pragma once
// Byte encodings for embedded particle textures: a gzip stream and base64 text.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A gzip stream (header 1f 8b 08) of `data`; empty on a zlib failure.
std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& data);

// Standard base64 with padding, no line breaks.
std::string base64(const std::vector<uint8_t>& data);

}  // namespace assetgen

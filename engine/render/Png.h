#pragma once
// PNG reading and writing (libpng). Pictures are converted to premultiplied RGBA on read and
// back to straight alpha on write.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

// A picture's budget: more pixels than this (4096 × 4096, 64 MiB decoded) are refused from
// the header alone. The pack's largest picture is a full design-space background.
constexpr uint64_t kMaxPicturePixels = uint64_t(4096) * 4096;

// Decodes a PNG held in memory. On failure returns an empty Image and, if `error` is given,
// the reason. Never throws, never aborts, whatever the bytes are: the buffer is allocated only
// after the header passed, and running out of memory is a failure like any other. The reason is logged
// ("PNG: ...") only when `error` is null: a caller that takes it logs it with the file name.
Image decodePng(const uint8_t* data, size_t size, std::string* error = nullptr);
inline Image decodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
  return decodePng(bytes.data(), bytes.size(), error);
}

// Reads only the header and the chunk structure, inflating nothing: true, with the size, when
// the picture is one decodePng accepts as far as that shows (header accepted, every chunk
// whole with its checksum right, plain chunk order). False means only a full decode can tell.
// A deflate stream that is wrong although its checksums are right (an encoder's fault, not
// damage) passes here and fails when the pixels are decoded.
bool probePng(const uint8_t* data, size_t size, int* width, int* height);

// One premultiplied pixel with its colour divided by alpha again (rounded), as a PNG file or a
// device bitmap holds it; a fully transparent pixel becomes 0.
Pixel straightAlpha(Pixel p);

// Encodes to an in-memory PNG (8-bit RGBA, straight alpha). An empty picture gives no bytes
// (and a log line).
std::vector<uint8_t> encodePng(const Image& image);

// Writes a PNG file. Returns false and the reason on failure (logged when `error` is null).
bool writePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace eng

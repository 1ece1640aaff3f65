#pragma once
// Hand-built PNG files for the picture-budget tests: big pictures that are small on disk (one
// bit per pixel, all black, deflated), and headers with too little data behind them.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engtest {

inline void appendChunk(std::string& png, const char type[5], const std::string& data) {
  auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += char((v >> shift) & 0xff);
  };
  be32(uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

inline std::string ihdr(uint32_t width, uint32_t height) {
  std::string d;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) d += char((v >> shift) & 0xff);
  d += std::string("\x01\x00\x00\x00\x00", 5);  // 1-bit grey, deflate, no filter, not interlaced
  return d;
}

// A complete, valid width × height picture.
inline std::string blackPng(uint32_t width, uint32_t height) {
  const size_t rowBytes = 1 + (width + 7) / 8;
  std::vector<uint8_t> raw(rowBytes * height, 0);
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), uLong(raw.size()), 9);
  packed.resize(packedSize);
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", ihdr(width, height));
  appendChunk(png, "IDAT", packed);
  appendChunk(png, "IEND", "");
  return png;
}

// A header that promises width × height pixels, followed by almost nothing.
inline std::string forgedPng(uint32_t width, uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", ihdr(width, height));
  appendChunk(png, "IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01\x00\x00\x00", 12));
  appendChunk(png, "IEND", "");
  return png;
}

}  // namespace engtest

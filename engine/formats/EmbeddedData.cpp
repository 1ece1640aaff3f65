/*
 * Turns base64 text into bytes and inflates gzip bytes, each returning nothing on bad input. Both
 * work in a stream: base64 gathers four 6-bit digits into three bytes, and gunzip inflates through
 * a fixed chunk so that the size limit is checked as the output grows.
 */
#include "engine/formats/EmbeddedData.h"

#include <climits>

#include <zlib.h>

namespace eng::formats {
namespace {

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  bool padding = false;
  for (const char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    const int digit = base64Digit(c);
    // Once a '=' was seen, only further '=' or whitespace may follow.
    if (digit < 0 || padding) return std::nullopt;
    bits = (bits << 6) | uint32_t(digit);
    if (++count == 4) {
      out.insert(out.end(), {uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)});
      bits = 0, count = 0;
    }
  }
  // One leftover digit holds 6 bits, less than a byte. Two hold 12 and give one byte, three hold
  // 18 and give two; the spare low bits are dropped. "QQ" is 16, 16, so 1040 >> 4 = 65.
  if (count == 1) return std::nullopt;
  if (count == 2) out.push_back(uint8_t(bits >> 4));
  if (count == 3) out.insert(out.end(), {uint8_t(bits >> 10), uint8_t(bits >> 2)});
  return out;
}

std::optional<std::vector<uint8_t>> gunzip(const std::vector<uint8_t>& data, size_t maxBytes) {
  // A gzip stream has at least a 10-byte header and an 8-byte trailer; the upper bound keeps the
  // cast to uInt below from truncating.
  if (data.size() < 18 || data[0] != 0x1f || data[1] != 0x8b || data.size() > UINT_MAX) return std::nullopt;
  z_stream zs{};
  // Adding 16 to the window bits makes zlib accept the gzip wrapper only.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = uInt(data.size());
  std::vector<uint8_t> out;
  uint8_t chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    status = inflate(&zs, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    // Checked after each chunk, so the output passes the limit by at most one chunk; this also
    // overrides a stream that has just ended. Input used up with room left in the chunk means
    // truncation, while a full chunk may have more output pending.
    if (out.size() > maxBytes) status = Z_MEM_ERROR;
    else if (status == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) status = Z_DATA_ERROR;  // truncated
  }
  inflateEnd(&zs);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace eng::formats

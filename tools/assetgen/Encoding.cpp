/*
 * Compresses bytes into an in-memory gzip stream and writes bytes as padded base64 text.
 */
#include "tools/assetgen/Encoding.h"

#include <zlib.h>

namespace assetgen {

std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& data) {
  z_stream z{};
  // 15 window bits + 16 asks zlib for a gzip wrapper instead of a zlib one.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // Sized from zlib's upper bound so that one deflate call with Z_FINISH can take all input; any
  // result but Z_STREAM_END is treated as failure.
  std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 32);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int rc = deflate(&z, Z_FINISH);
  const size_t written = out.size() - z.avail_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return {};
  out.resize(written);
  return out;
}

std::string base64(const std::vector<uint8_t>& data) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (size_t i = 0; i < data.size(); i += 3) {
    // Packs three bytes into 24 bits, with missing ones as 0, and cuts them into four 6-bit
    // indexes. The single byte 0x4D gives indexes 19 and 16, then padding: "TQ==".
    const uint32_t n = uint32_t(data[i]) << 16 | (i + 1 < data.size() ? uint32_t(data[i + 1]) << 8 : 0) |
                       (i + 2 < data.size() ? uint32_t(data[i + 2]) : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += i + 1 < data.size() ? kAlphabet[n >> 6 & 63] : '=';
    out += i + 2 < data.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

}  // namespace assetgen

#include "engine/render/Png.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Bigger pictures than this are refused before any allocation: a forged header must not
// make us reserve gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

// libpng reports errors through a callback that must not return; we keep the message and
// jump back to the setjmp in the calling function.
struct ErrorState {
  char message[256] = "unknown libpng error";
};

void onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
  if (state) std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

constexpr const char* kTooManyPixels = "too many pixels";

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->pos) png_error(png, "truncated data");
  std::memcpy(out, reader->data + reader->pos, count);
  reader->pos += count;
}

void writeToVector(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

uint8_t premultiply(uint32_t c, uint32_t a) { return uint8_t((c * a + 127) / 255); }

uint8_t unpremultiply(uint32_t c, uint32_t a) {
  if (a == 0) return 0;
  const uint32_t v = (c * 255 + a / 2) / a;
  return uint8_t(v > 255 ? 255 : v);
}

// Reads the header and sets up every transform that turns any colour type and bit depth
// into 8-bit RGBA. Returns false (with `why`) for a picture we refuse. Runs under the
// caller's setjmp, so it owns no C++ objects.
bool setUpTransforms(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                     const char** why) {
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, nullptr, nullptr, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);  // no-op when alpha is already there
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) {
    *why = "unsupported pixel layout";
    return false;
  }
  return true;
}

// The setjmp regions live in these functions, which own no C++ objects: whatever the jump
// skips is libpng's own C frames, and the caller's objects are reached by pointer. The pixel
// buffer is allocated between the two, once the header has passed every check.
enum class Outcome { Ok, LibpngError, Refused };

Outcome readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height,
                   const char** refusal) {
  if (setjmp(png_jmpbuf(png))) return Outcome::LibpngError;
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  if (*width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide) {
    *refusal = "picture size out of range";
    return Outcome::Refused;
  }
  if (uint64_t(*width) * *height > kMaxPicturePixels) {
    *refusal = kTooManyPixels;
    return Outcome::Refused;
  }
  return setUpTransforms(png, info, *width, *height, refusal) ? Outcome::Ok : Outcome::Refused;
}

// Rows are decoded straight into `pixels`, whose capacity is reserved but untouched: a forged
// header over a short stream costs only the rows the stream really holds. Interlaced pictures
// revisit every row on each pass, so they are handed the whole (already sized) buffer.
Outcome readRows(png_structp png, png_infop info, std::vector<Pixel>* pixels, png_bytepp rows,
                 png_uint_32 width, png_uint_32 height) {
  if (setjmp(png_jmpbuf(png))) return Outcome::LibpngError;
  if (rows) {
    png_read_image(png, rows);
  } else {
    for (png_uint_32 y = 0; y < height; ++y) {
      pixels->resize(pixels->size() + width);  // within the reservation: never reallocates
      png_read_row(png, reinterpret_cast<png_bytep>(pixels->data() + size_t(y) * width), nullptr);
    }
  }
  png_read_end(png, nullptr);
  return Outcome::Ok;
}

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Whether the chunks after the signature are whole and undamaged in the one plain order a
// full read gets through without a complaint: IHDR first, every checksum right, the IDATs in
// one run whose data opens with a valid zlib header (no preset dictionary),
// then IEND, ending the file. Anything else is left to a full read. `idatBytes` gets the
// length of the compressed pixel data.
bool chunksIntact(const uint8_t* data, size_t size, uint64_t* idatBytes) {
  bool inIdat = false;
  *idatBytes = 0;
  uint8_t zlibHeader[2];
  size_t zlibHeaderBytes = 0;
  for (size_t pos = 8; pos < size;) {
    if (size - pos < 12) return false;
    const uint32_t length = bigEndian32(data + pos);
    if (length > 0x7fffffffu || size - pos - 12 < length) return false;
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = type + 4;
    if (bigEndian32(body + length) != uint32_t(crc32(crc32(0, nullptr, 0), type, length + 4))) return false;
    const auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
    if (pos == 8 && !is("IHDR")) return false;
    pos += 12 + size_t(length);
    if (is("IDAT")) {
      inIdat = true;
      *idatBytes += length;
      for (uint32_t i = 0; i < length && zlibHeaderBytes < 2; ++i) zlibHeader[zlibHeaderBytes++] = body[i];
    } else if (inIdat) {
      if (!is("IEND") || length != 0 || pos != size) return false;
      const unsigned cmf = zlibHeader[0], flg = zlibHeader[1];
      return zlibHeaderBytes == 2 && (cmf & 0x0f) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 &&
             !(flg & 0x20);
    }
  }
  return false;
}

// Whether `idatBytes` of deflate data could hold the rows the header declares: deflate
// shrinks data at most about 1032 times, so a forged header over a short stream (a few bytes
// declaring millions of pixels) is left to a full read, which finds it at load. Read after the
// header's transforms, the rows count as 8-bit RGBA: a paletted or grey picture may be
// over-counted and then decoded at load, never the other way round.
bool couldHoldRows(png_structp png, png_infop info, uint64_t idatBytes) {
  int bitDepth = 0, colorType = 0;
  png_uint_32 width = 0, height = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  const int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3
                       : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  const uint64_t rowBytes = (uint64_t(width) * uint64_t(channels * bitDepth) + 7) / 8;
  return idatBytes * 1032 + 1024 >= uint64_t(height) * (rowBytes + 1);
}

// Decodes the pixels after a header that passed; throws std::bad_alloc only before any row
// is read (the setjmp regions never see an exception).
Outcome readPixels(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, Image* image) {
  std::vector<png_bytep> rows;
  const size_t count = size_t(width) * height;
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  if (interlaced) {
    image->pixels.resize(count);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
      rows[y] = reinterpret_cast<png_bytep>(image->pixels.data() + size_t(y) * width);
  } else {
    image->pixels.reserve(count);
  }
  const Outcome outcome = readRows(png, info, &image->pixels, interlaced ? rows.data() : nullptr, width, height);
  if (outcome == Outcome::Ok) image->width = int(width), image->height = int(height);
  return outcome;
}

bool writeRows(png_structp png, png_infop info, const Image* image, png_bytepp rows,
               std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, writeToVector, flushNothing);
  png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Saving a photo must not stall a frame: one fixed filter (libpng's per-row choice among all
  // five costs four times the rest) and the fastest deflate. The file is about half as big again.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 1);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

Image decodePng(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    else log("PNG: cannot decode: %s", why.c_str());
    return Image();
  };
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return fail("not a PNG file");

  ErrorState errors;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("out of memory");
  }
  png_set_user_limits(png, kMaxSide, kMaxSide);
  MemoryReader reader{data, size, 0};
  png_set_read_fn(png, &reader, readFromMemory);

  Image image;
  png_uint_32 width = 0, height = 0;
  const char* refusal = "";
  Outcome outcome = readHeader(png, info, &width, &height, &refusal);
  try {
    if (outcome == Outcome::Ok) outcome = readPixels(png, info, width, height, &image);
  } catch (const std::bad_alloc&) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("out of memory for " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (outcome == Outcome::LibpngError) return fail(errors.message);
  if (outcome == Outcome::Refused && refusal == kTooManyPixels)
    return fail("picture is " + std::to_string(width) + "x" + std::to_string(height) + ", more than the " +
                std::to_string(kMaxPicturePixels) + " pixels a picture may have");
  if (outcome == Outcome::Refused) return fail(refusal);

  for (Pixel& p : image.pixels) {
    const uint32_t a = pixelA(p);
    if (a == 255) continue;
    if (a == 0) {  // the clear margins of most sprites
      p = 0;
      continue;
    }
    p = packPixel(premultiply(pixelR(p), a), premultiply(pixelG(p), a),
                  premultiply(pixelB(p), a), uint8_t(a));
  }
  return image;
}

bool probePng(const uint8_t* data, size_t size, int* width, int* height) {
  uint64_t idatBytes = 0;
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0 || !chunksIntact(data, size, &idatBytes)) return false;
  ErrorState errors;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  png_set_user_limits(png, kMaxSide, kMaxSide);
  MemoryReader reader{data, size, 0};
  png_set_read_fn(png, &reader, readFromMemory);
  png_uint_32 w = 0, h = 0;
  const char* refusal = "";
  const Outcome outcome = readHeader(png, info, &w, &h, &refusal);
  const bool plausible = outcome == Outcome::Ok && couldHoldRows(png, info, idatBytes);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!plausible) return false;
  *width = int(w);
  *height = int(h);
  return true;
}

Pixel straightAlpha(Pixel p) {
  const uint32_t a = pixelA(p);
  if (a == 255) return p;
  return packPixel(unpremultiply(pixelR(p), a), unpremultiply(pixelG(p), a), unpremultiply(pixelB(p), a), uint8_t(a));
}

std::vector<uint8_t> encodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    log("PNG: cannot encode an empty picture");
    return out;
  }
  // Straight alpha on disk, as every viewer expects.
  std::vector<Pixel> straight(image.pixels.size());
  for (size_t i = 0; i < straight.size(); ++i) straight[i] = straightAlpha(image.pixels[i]);
  std::vector<png_bytep> rows(size_t(image.height));
  for (int y = 0; y < image.height; ++y)
    rows[size_t(y)] =
        reinterpret_cast<png_bytep>(straight.data() + size_t(y) * size_t(image.width));

  ErrorState errors;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    log("PNG: cannot encode: out of memory");
    return out;
  }
  const bool ok = writeRows(png, info, &image, rows.data(), &out);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    log("PNG: cannot encode: %s", errors.message);
    out.clear();
  }
  return out;
}

bool writePng(const std::string& path, const Image& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    else log("PNG: cannot write %s: %s", path.c_str(), why.c_str());
    return false;
  };
  if (image.empty()) return fail("empty picture");
  const std::vector<uint8_t> bytes = encodePng(image);
  if (bytes.empty()) return fail("encoding failed");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) return fail("write error");
  return true;
}

}  // namespace eng

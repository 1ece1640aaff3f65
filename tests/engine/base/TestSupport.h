#pragma once
// Small helpers the engine unit tests share: a captured trace, a temporary directory,
// pictures made in code, and whole-value comparisons with a tolerance.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/runtime/TraceWriter.h"

namespace engtest {

// Records every trace event (log lines included) while it lives; the previous sink comes back
// afterwards. Log echo to stderr is off meanwhile, so expected failures stay quiet.
class CapturedTrace {
 public:
  CapturedTrace() : previous_(eng::setTraceSink(&recorder)) { eng::setLogEcho(false); }
  ~CapturedTrace() {
    eng::setTraceSink(previous_);
    eng::setLogEcho(true);
  }
  CapturedTrace(const CapturedTrace&) = delete;
  CapturedTrace& operator=(const CapturedTrace&) = delete;

  std::vector<std::string> of(std::string_view channel) const { return recorder.of(channel); }
  std::vector<std::string> logs() const { return recorder.of("log"); }

  eng::TraceRecorder recorder;

 private:
  eng::TraceSink* previous_;
};

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-engine-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern + "/";
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, ending with a separator.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
// Appends a PNG chunk with its checksum, as an encoder would.
inline void appendPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  const auto put32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(v >> shift));
  };
  put32(uint32_t(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(uint32_t(crc32(0, png.data() + start, unsigned(png.size() - start))));
}
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr eng::Pixel kRed = eng::packPixel(255, 0, 0, 255);
constexpr eng::Pixel kGreen = eng::packPixel(0, 255, 0, 255);
constexpr eng::Pixel kBlue = eng::packPixel(0, 0, 255, 255);
constexpr eng::Pixel kBlack = eng::packPixel(0, 0, 0, 255);

// A picture of one colour, made in code.
inline std::shared_ptr<eng::Texture> solidTexture(int w, int h, eng::Pixel colour, std::string name = "solid") {
  return std::make_shared<eng::Texture>(eng::Texture{std::move(name), eng::Image(w, h, colour)});
}

// A picture from rows of pixels, top row first.
inline eng::Image imageOf(const std::vector<std::vector<eng::Pixel>>& rows) {
  eng::Image img(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.at(x, y) = rows[size_t(y)][size_t(x)];
  return img;
}

// Prints a picture as rows of hex pixels, for failure messages.
inline std::string describe(const eng::Image& img) {
  std::string out = std::to_string(img.width) + "x" + std::to_string(img.height) + "\n";
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) out += eng::formatString(" %08x", img.at(x, y));
    out += "\n";
  }
  return out;
}

// Every channel of every pixel within `tolerance`.
inline ::testing::AssertionResult samePixels(const eng::Image& actual, const eng::Image& expected, int tolerance = 0) {
  bool same = actual.width == expected.width && actual.height == expected.height;
  for (size_t i = 0; same && i < actual.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((actual.pixels[i] >> shift) & 0xff) - int((expected.pixels[i] >> shift) & 0xff)) > tolerance)
        same = false;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << describe(actual) << "expected " << describe(expected);
}

inline bool near(float a, float b, float tolerance = 1e-3f) { return std::fabs(a - b) <= tolerance; }

inline ::testing::AssertionResult nearRect(const eng::Rect& a, const eng::Rect& e, float tolerance = 1e-3f) {
  if (near(a.minX(), e.minX(), tolerance) && near(a.minY(), e.minY(), tolerance) &&
      near(a.size.width, e.size.width, tolerance) && near(a.size.height, e.size.height, tolerance))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << eng::formatString("rect {%g, %g, %g, %g}, expected {%g, %g, %g, %g}",
                                                            a.minX(), a.minY(), a.size.width, a.size.height,
                                                            e.minX(), e.minY(), e.size.width, e.size.height);
}

inline ::testing::AssertionResult nearPoint(eng::Vec2 a, eng::Vec2 e, float tolerance = 1e-3f) {
  if (near(a.x, e.x, tolerance) && near(a.y, e.y, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << eng::formatString("point (%g, %g), expected (%g, %g)", a.x, a.y, e.x, e.y);
}

}  // namespace engtest

/*
 * The two classes tie a side effect, the global trace sink or a directory on disk, to a scope: the
 * constructor sets it up and the destructor undoes it. Tests therefore declare them as locals and
 * read the recorded lines or the root while they are still alive. The comparison functions return
 * a gtest result instead of a bool, so a failed check prints both whole values.
 */
#pragma once
// Helpers shared by the format tests: a log recorder, a throw-away asset root, and whole-value
// comparisons of affine transforms.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Png.h"

namespace formats_test {

// Records the "log" lines written while it lives; the console echo is off meanwhile.
class LogCapture : public eng::TraceSink {
 public:
  LogCapture() : previous_(eng::setTraceSink(this)) { eng::setLogEcho(false); }
  ~LogCapture() override {
    eng::setTraceSink(previous_);
    eng::setLogEcho(true);
  }
  void event(std::string_view channel, std::string_view text) override {
    // Other channels are dropped. The text is copied into a string, as the view need not outlive
    // the call.
    if (channel == "log") lines.emplace_back(text);
  }
  std::string joined() const {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
  std::vector<std::string> lines;

 private:
  eng::TraceSink* previous_;
};

// A fresh directory under the system's temporary folder, removed afterwards.
class TempAssets {
 public:
  TempAssets() {
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string. On
    // failure the root stays empty, and the destructor then removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-formats-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempAssets() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  const std::string& root() const { return root_; }
  void write(const std::string& name, const std::string& bytes) const {
    const auto path = std::filesystem::path(root_) / name;
    // Lets a name contain folders, as in fx/spark.png.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the code under test opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void writePng(const std::string& name, const eng::Image& image) const {
    const auto bytes = eng::encodePng(image);
    write(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::string root_;
};

inline ::testing::AssertionResult affineNear(const eng::Affine& actual, const eng::Affine& expected,
                                             float tolerance = 1e-3f) {
  const float a[6] = {actual.a, actual.b, actual.c, actual.d, actual.tx, actual.ty};
  const float e[6] = {expected.a, expected.b, expected.c, expected.d, expected.tx, expected.ty};
  // The check is a negated <=, so a NaN in either transform counts as a mismatch; a plain > would
  // let it through.
  for (int i = 0; i < 6; ++i)
    if (!(std::abs(a[i] - e[i]) <= tolerance))
      return ::testing::AssertionFailure()
             << "{" << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3] << ", " << a[4] << ", " << a[5]
             << "} != {" << e[0] << ", " << e[1] << ", " << e[2] << ", " << e[3] << ", " << e[4] << ", " << e[5]
             << "}";
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult pointNear(eng::Vec2 actual, eng::Vec2 expected, float tolerance = 1e-3f) {
  // A NaN makes these comparisons false and so ends in the failure below.
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") != (" << expected.x << ", "
                                       << expected.y << ")";
}

}  // namespace formats_test

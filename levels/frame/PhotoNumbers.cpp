/*
 * Works out the next free photo number from the file names in a directory, so no counter has to be
 * stored. Names are parsed strictly, and the highest number found competes with the caller's last
 * one.
 */
#include "levels/frame/PhotoNumbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <string_view>

#include "engine/base/Log.h"

namespace game {

namespace {
constexpr std::string_view kPrefix = "screenshot", kSuffix = ".png";

// n of "screenshot<n>.png", or 0 when the name is anything else.
int photoNumberOf(std::string_view name) {
  // The name must be longer than the 14 characters of "screenshot.png", so at least one character
  // is left for digits.front().
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
    return 0;
  const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // Rejects "screenshot007.png", and also a minus sign, which from_chars would accept.
  if (digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  int n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size() || n == INT_MAX) return 0;
  return n;
}
}  // namespace

std::string photoFileName(int n) { return eng::formatString("screenshot%d.png", n); }

int highestSavedPhoto(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  int highest = 0;
  // The error code replaces exceptions: an unreadable directory gives 0, and a failure midway
  // keeps the highest number found so far.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    highest = std::max(highest, photoNumberOf(it->path().filename().string()));
  return highest;
}

int nextPhotoNumber(const std::string& directory, int last) {
  const int highest = std::max(last, highestSavedPhoto(directory));
  // With last 3 and a saved photo 7 the result is 8; the test keeps the addition from overflowing.
  return highest < INT_MAX ? highest + 1 : INT_MAX;
}

}  // namespace game

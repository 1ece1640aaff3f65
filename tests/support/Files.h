#pragma once
// Reading back what a run wrote: whole files and PNG pictures.

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Png.h"

namespace testing_support {

// The whole file, or "" when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The decoded picture, or an empty one when the file is missing or is no PNG.
inline eng::Image readPng(const std::string& path) {
  const std::string bytes = readFile(path);
  return eng::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace testing_support

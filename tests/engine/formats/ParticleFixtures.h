#pragma once
// Particle property lists for the tests: the minimal sample of a real file, and a builder
// for small effects given as key/value pairs.

#include <string>
#include <utility>
#include <vector>

namespace formats_test {

inline constexpr const char* kSparkPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>emitterType</key><integer>0</integer>
  <key>maxParticles</key><integer>60</integer>
  <key>duration</key><real>0.3</real>
  <key>particleLifespan</key><real>1.5</real>
  <key>particleLifespanVariance</key><real>0.5</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>30</real>
  <key>speed</key><real>120</real>
  <key>gravityy</key><real>-150</real>
  <key>sourcePositionVariancex</key><real>10</real>
  <key>startParticleSize</key><real>24</real>
  <key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.85</real>
  <key>startColorBlue</key><real>0.3</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>spark.png</string>
</dict>
</plist>
)";

// Each pair is a key and its whole value element, e.g. {"speed", "<real>10</real>"}.
using PlistEntries = std::vector<std::pair<std::string, std::string>>;

inline std::string plistOf(const PlistEntries& entries) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : entries) xml += "  <key>" + key + "</key>" + value + "\n";
  return xml + "</dict>\n</plist>\n";
}

inline std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }

}  // namespace formats_test

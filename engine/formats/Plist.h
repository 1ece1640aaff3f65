#pragma once
// A flat XML property list: the root <dict>'s key/value pairs. Internal to engine/formats.
// Numbers may come as <integer> or <real>; <true/>/<false/> are booleans; <string> and <data>
// are text. Nested arrays and dicts are kept as "other" (the particle files have none).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng::formats {

struct PlistValue {
  enum class Kind { Number, Boolean, Text, Other };
  Kind kind = Kind::Other;
  double number = 0;  // Number; Boolean as 0/1
  std::string text;   // Text
};

using PlistDict = std::map<std::string, PlistValue, std::less<>>;

// The root dictionary, or nothing with the reason in `error`. Numbers are finite and within
// ±1e9, else the file is refused.
std::optional<PlistDict> parsePlist(std::string_view xml, std::string& error);

}  // namespace eng::formats

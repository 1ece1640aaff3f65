/*
 * Reads the root dictionary of an XML property list into a map, using pugixml. parsePlist walks
 * the elements in pairs of key and value, and readValue converts each value by its tag. The first
 * fault ends the walk with a reason and no dictionary, so callers never get a partial one.
 */
#include "engine/formats/Plist.h"

#include <cstring>

#include <pugixml.hpp>

#include "engine/formats/TextFields.h"

namespace eng::formats {
namespace {

bool readValue(const pugi::xml_node& node, const std::string& key, PlistValue& out, std::string& error) {
  const std::string_view tag = node.name();
  if (tag == "integer" || tag == "real") {
    const auto n = parseNumber(node.child_value());
    if (!n) {
      error = "'" + key + "' is not a usable number: '" + std::string(trim(node.child_value())).substr(0, 40) + "'";
      return false;
    }
    out = {PlistValue::Kind::Number, *n, {}};
  } else if (tag == "true" || tag == "false") {
    out = {PlistValue::Kind::Boolean, tag == "true" ? 1.0 : 0.0, {}};
  } else if (tag == "string" || tag == "data") {
    out = {PlistValue::Kind::Text, 0, node.child_value()};
  } else {
    // Other tags are no error; the key stays present, with kind Other.
    out = {};
  }
  return true;
}

}  // namespace

std::optional<PlistDict> parsePlist(std::string_view xml, std::string& error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
  if (!parsed) {
    error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
            std::to_string(parsed.offset) + ")";
    return std::nullopt;
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  // A bare <dict> as the root element is accepted too.
  if (!dict) dict = doc.child("dict");
  if (!dict) {
    error = "no <plist><dict> at the top";
    return std::nullopt;
  }
  PlistDict out;
  for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    if (std::strcmp(node.name(), "key") != 0) {
      error = std::string("<") + node.name() + "> where a <key> belongs";
      return std::nullopt;
    }
    const std::string key = node.child_value();
    pugi::xml_node value = node.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    // Without the second test, the next key would be taken as this key's value.
    if (!value || std::strcmp(value.name(), "key") == 0) {
      error = "'" + key + "' has no value";
      return std::nullopt;
    }
    // A repeated key overwrites the earlier entry.
    if (!readValue(value, key, out[key], error)) return std::nullopt;
    // Jumps to the value, so the loop's step lands after the pair.
    node = value;
  }
  return out;
}

}  // namespace eng::formats

/*
 * Orders, counts and prints the collected findings. Text and JSON both go through sorted(), so
 * they list the same findings in the same order, while the two counts read the stored list
 * directly.
 */
#include "tools/pack/Findings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace pack {

std::vector<Finding> Findings::sorted() const {
  std::vector<Finding> out = all_;
  // Compares the enumerators by their declared order, so moving one in Severity changes the print
  // order. The stable sort keeps the order found within a severity.
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.severity < b.severity; });
  return out;
}

int Findings::errors() const {
  return int(std::count_if(all_.begin(), all_.end(), [](const Finding& f) { return f.severity == Finding::Severity::Error; }));
}

int Findings::warnings() const {
  return int(std::count_if(all_.begin(), all_.end(), [](const Finding& f) { return f.severity == Finding::Severity::Warning; }));
}

namespace {
const char* severityName(Finding::Severity severity) {
  switch (severity) {
    case Finding::Severity::Error: return "error";
    case Finding::Severity::Warning: return "warning";
    case Finding::Severity::Note: return "note";
  }
  return "error";
}
}  // namespace

std::string Findings::text(int filesChecked) const {
  std::string out;
  // An error carries no severity word: "a.png: missing" beside "a.png: note: 16x16, opaque".
  for (const Finding& f : sorted())
    out += f.file + ": " + (f.severity == Finding::Severity::Error ? "" : std::string(severityName(f.severity)) + ": ") +
           f.problem + "\n";
  out += std::to_string(filesChecked) + " files checked: " + std::to_string(errors()) + " error(s), " +
         std::to_string(warnings()) + " warning(s)\n";
  return out;
}

std::string Findings::json() const {
  nlohmann::json array = nlohmann::json::array();
  for (const Finding& f : sorted())
    array.push_back({{"file", f.file},
                     {"severity", severityName(f.severity)},
                     {"problem", f.problem}});
  return array.dump(2) + "\n";
}

}  // namespace pack

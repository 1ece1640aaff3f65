#pragma once
// What a pack check found: one finding per problem, `FILE: problem`, errors (the game would
// miss or mis-draw something) before warnings (it plays, but maybe not as laid out), then
// notes that describe what loaded (a picture's size and transparency) and need no action.

#include <string>
#include <vector>

namespace pack {

struct Finding {
  enum class Severity { Error, Warning, Note };
  Severity severity = Severity::Error;
  std::string file;     // the asset's name in the pack
  std::string problem;  // what is wrong, in words
};

class Findings {
 public:
  void error(std::string file, std::string problem) { add(Finding::Severity::Error, std::move(file), std::move(problem)); }
  void warning(std::string file, std::string problem) {
    add(Finding::Severity::Warning, std::move(file), std::move(problem));
  }
  void note(std::string file, std::string what) { add(Finding::Severity::Note, std::move(file), std::move(what)); }

  // Errors first, then warnings, then notes, each group in the order found.
  std::vector<Finding> sorted() const;
  int errors() const;
  int warnings() const;

  // One line per finding and the summary line last.
  std::string text(int filesChecked) const;
  // The same findings as a JSON array of {"file", "severity", "problem"}.
  std::string json() const;

 private:
  void add(Finding::Severity severity, std::string file, std::string problem) {
    all_.push_back({severity, std::move(file), std::move(problem)});
  }
  std::vector<Finding> all_;
};

}  // namespace pack

/*
 * Reads a script line by line into commands, stopping at the first malformed line with its number
 * and the reason. Each line is split on white space, then parseLine picks the command by the first
 * word and checks the argument count before it reads an argument. A failure comes back as an empty
 * optional, with its text left in the line's parser.
 */
#include "desktop/Script.h"

#include <cmath>
#include <sstream>

namespace frontend {
namespace {

// Nothing a script means lies beyond this: it keeps every number a finite float, far from
// where coordinates turn into infinities inside the engine.
constexpr double kLargestNumber = 1e6;

// A finite number within ±kLargestNumber and nothing else.
bool parseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  std::istringstream in(word);
  in >> out;
  // The whole word must be used up, so 12abc is refused. The stream is tested before peek, because
  // peek on a stream already at its end can set the fail bit.
  return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out) && std::fabs(out) <= kLargestNumber;
}

struct LineParser {
  std::vector<std::string> words;
  std::string problem;

  // n leaves out the verb, so words must hold n + 1 entries. Callers run this first, since number
  // and point index words without a bounds check.
  bool arity(size_t n) {
    if (words.size() == n + 1) return true;
    problem = "'" + words[0] + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
              std::to_string(words.size() - 1);
    return false;
  }
  bool number(size_t i, double& out) {
    if (parseNumber(words[i], out)) return true;
    problem = "'" + words[i] + "' is not a number between -1000000 and 1000000";
    return false;
  }
  bool point(size_t i, eng::Vec2& out) {
    double x = 0, y = 0;
    if (!number(i, x) || !number(i + 1, y)) return false;
    out = {float(x), float(y)};
    return true;
  }
};

std::optional<ScriptCommand> parseLine(LineParser& p) {
  using K = ScriptCommand::Kind;
  const std::string& verb = p.words[0];
  ScriptCommand c;
  c.kind = K::Wait;
  if (verb == "wait") {
    c.kind = K::Wait;
    if (!p.arity(1) || !p.number(1, c.seconds)) return std::nullopt;
    // The comma operator stores the message first, then yields the nullopt that is returned.
    if (c.seconds < 0) return p.problem = "wait needs a time of 0 or more seconds", std::nullopt;
  } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
    c.kind = verb == "tap" ? K::Tap : verb == "down" ? K::Down : verb == "move" ? K::Move : K::Up;
    if (!p.arity(2) || !p.point(1, c.a)) return std::nullopt;
  } else if (verb == "drag") {
    c.kind = K::Drag;
    double n = 0;
    if (!p.arity(5) || !p.point(1, c.a) || !p.point(3, c.b) || !p.number(5, n)) return std::nullopt;
    // The cap of 100000 keeps the conversion to int in range, and the timeline's 2 * moves + 4
    // steps at 200004 or fewer.
    if (n < 1 || n != std::floor(n) || n > 100000) return p.problem = "drag needs a whole number of moves, 1 or more", std::nullopt;
    c.moves = int(n);
  } else if (verb == "key") {
    c.kind = K::KeyBack;
    if (!p.arity(1)) return std::nullopt;
    if (p.words[1] != "back") return p.problem = "unknown key '" + p.words[1] + "' (only 'back')", std::nullopt;
  } else if (verb == "background" || verb == "foreground") {
    c.kind = verb == "background" ? K::Background : K::Foreground;
    if (!p.arity(0)) return std::nullopt;
  } else if (verb == "screenshot") {
    c.kind = K::Screenshot;
    if (!p.arity(1)) return std::nullopt;
    c.file = p.words[1];
  } else {
    p.problem = "unknown command '" + verb + "'";
    return std::nullopt;
  }
  return c;
}

}  // namespace

Script parseScript(std::istream& in) {
  Script script;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream words(text);
    LineParser p;
    for (std::string w; words >> w;) p.words.push_back(w);
    // Only a first word that begins with # makes a comment; a # further along the line is read as
    // an argument.
    if (p.words.empty() || p.words[0][0] == '#') continue;
    auto command = parseLine(p);
    if (!command) {
      // Commands read before the bad line stay in the script, so a caller has to look at error
      // before playing it.
      script.error = ScriptError{number, p.problem};
      return script;
    }
    command->line = number;
    script.commands.push_back(*command);
  }
  return script;
}

}  // namespace frontend

#pragma once
// Scripts drive a run: one command per line, blank lines and '#' comments ignored.
//   wait S · tap X Y · down X Y · move X Y · up X Y · drag X1 Y1 X2 Y2 N · key back ·
//   background · foreground · screenshot FILE
// Coordinates are screen points (decimals allowed), origin bottom-left. A script is checked
// whole before anything runs.

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace frontend {

struct ScriptCommand {
  enum class Kind { Wait, Tap, Down, Move, Up, Drag, KeyBack, Background, Foreground, Screenshot };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0;  // wait
  eng::Vec2 a, b;      // points; drag uses both
  int moves = 0;       // drag
  std::string file;    // screenshot
};

struct ScriptError {
  int line;
  std::string message;
};

struct Script {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first malformed line, if any
};

Script parseScript(std::istream& in);

}  // namespace frontend

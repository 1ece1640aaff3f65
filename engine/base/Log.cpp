/*
 * Formats log lines, escapes them to a single line each and hands them to stderr and to the
 * current trace sink. Both destinations hang on process-wide variables without locking. An event
 * sent through trace() directly goes to the sink as it is, without escaping or echo.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {
namespace {
TraceSink* g_sink = nullptr;
bool g_echo = true;

// Formats twice: the first pass only measures, on a copy, because a va_list is used up by reading
// it. An empty result or a format error gives an empty string.
std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}
}  // namespace

TraceSink* setTraceSink(TraceSink* sink) {
  TraceSink* old = g_sink;
  g_sink = sink;
  return old;
}
TraceSink* traceSink() { return g_sink; }

void trace(std::string_view channel, std::string_view text) {
  if (g_sink) g_sink->event(channel, text);
}

void setLogEcho(bool on) { g_echo = on; }

std::string escapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, because where char is signed the bytes of UTF-8 text would be negative and be
    // escaped as control characters.
    const auto c = static_cast<unsigned char>(ch);
    // Doubling the backslash keeps a literal backslash followed by n distinct from an escaped line
    // break.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20) out += formatString("\\x%02X", c);
    else out += ch;
  }
  return out;
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Logged text may hold a file's name or content: escaped, it stays one line and one event.
  const std::string line = escapeControlCharacters(vformat(format, args));
  va_end(args);
  if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
  trace("log", line);
}

std::string formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = vformat(format, args);
  va_end(args);
  return s;
}

std::string shortNumber(double v) { return formatString("%g", v); }

}  // namespace eng

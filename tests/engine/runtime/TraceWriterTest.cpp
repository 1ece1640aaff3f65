/*
 * Sends events through a TraceWriter whose clock is a local variable, then reads the temporary
 * file back and compares the whole text.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/runtime/TraceWriter.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;

namespace {

// "TIME CHANNEL: EVENT", the time in seconds of game time with three decimals.
TEST(TraceWriter, WritesOneTimedLinePerEvent) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  double now = 0;
  TraceWriter writer(out, [&now] { return now; });
  TraceSink* previous = setTraceSink(&writer);
  setLogEcho(false);
  trace("scene", "LoadingScreen");
  now = 10.1166;
  trace("scene", "HelloWorld");
  // The clock is read through a reference, so each assignment stamps the events that follow it.
  now = 123.4;
  log("PNG: %s", "broken.png");
  setLogEcho(true);
  // The sink points at a local writer, so it is put back before that writer goes out of scope.
  setTraceSink(previous);

  std::rewind(out);
  std::string text;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  std::fclose(out);
  EXPECT_EQ(text, "0.000 scene: LoadingScreen\n10.117 scene: HelloWorld\n123.400 log: PNG: broken.png\n");
}

}  // namespace

/*
 * Checks which trace events the recording audio engine leaves for a run of calls, and that the
 * effect ids given out by the silent one can be told apart.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;

namespace {

TEST(TracingAudio, EveryCallIsTracedAsTheCommandLineDescribes) {
  // Set up before the first call, so that no event is missed.
  engtest::CapturedTrace trace;
  auto audio = makeRecordingAudio();
  const unsigned click = audio->playEffect("sounds/click.mp3");
  // Of these arguments only the path and the loop flag show in the trace; the three numbers leave
  // no mark.
  const unsigned loop = audio->playEffect("sounds/water.mp3", true, 1.5f, -0.5f, 0.7f);
  audio->stopEffect(loop);
  audio->stopAllEffects();
  audio->pauseAll();
  audio->resumeAll();
  audio->playBackgroundMusic("sounds/music.mp3");
  audio->setBackgroundMusicVolume(0.3f);
  audio->setBackgroundMusicVolume(0);
  audio->setBackgroundMusicVolume(1);
  audio->pauseBackgroundMusic();
  audio->resumeBackgroundMusic();

  EXPECT_NE(click, 0u);
  EXPECT_NE(loop, 0u);
  EXPECT_NE(click, loop);
  // Whole lists are compared, so an extra, missing or reordered event fails. The stop entry is
  // built from the returned id, since the test does not fix its value.
  EXPECT_EQ(trace.recorder.events, (std::vector<TraceRecorder::Event>{
                                       {"sound", "sounds/click.mp3"},
                                       {"sound", "sounds/water.mp3 loop"},
                                       {"sound", "stop " + std::to_string(loop)},
                                       {"sound", "stopAll"},
                                       {"sound", "pauseAll"},
                                       {"sound", "resumeAll"},
                                       {"music", "play sounds/music.mp3"},
                                       {"music", "volume 0.3"},
                                       {"music", "volume 0"},
                                       {"music", "volume 1"},
                                       {"music", "pause"},
                                       {"music", "resume"},
                                   }));
  EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1);
}

TEST(TracingAudio, IdsStayNonZeroAndDistinct) {
  SilentAudio audio;
  std::vector<unsigned> ids;
  for (int i = 0; i < 100; ++i) ids.push_back(audio.playEffect("a.mp3", false, 1, 0, 1));
  // Sorting brings equal ids next to each other and the smallest to the front, where a zero would
  // show.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_NE(ids.front(), 0u);
}

}  // namespace

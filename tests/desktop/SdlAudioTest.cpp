/*
 * Checks the mixer backend by the ids it returns, its playing and paused states and the lines it
 * logs, since nothing can be heard. The fixture fills a temporary folder with sound files,
 * installs a trace recorder and opens the backend on that folder; teardown undoes this in an order
 * that matters. Each test then works on a newly opened mixer. The last test goes without the
 * fixture, because it needs a device that fails to open.
 */
#ifdef TARNWICK_WITH_SDL
// The SDL audio backend on SDL's dummy driver: a device that consumes sound in real time and
// plays it nowhere, so the mixer's channels and music state can be checked on any machine.

#include "engine/audio/SdlAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/runtime/TraceWriter.h"
#include "support/GameHarness.h"

#ifndef TARNWICK_TEST_ASSETS
// Used when the build names no asset folder; the path is relative to the working directory.
#define TARNWICK_TEST_ASSETS "assets"
#endif

namespace {

namespace fs = std::filesystem;

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this when its audio starts, so it must be set before `open`.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Installed before `open`, so that lines logged while opening are recorded too.
    previous_ = eng::setTraceSink(&trace_);
    // A short tone, the music loop, and a file that is no sound at all.
    const fs::path pack = TARNWICK_TEST_ASSETS;
    fs::copy_file(pack / "Sel_lvl.mp3", fs::path(dir_.path()) / "tone.mp3");
    fs::copy_file(pack / "World Goes Round.mp3", fs::path(dir_.path()) / "music.mp3");
    // The name ends like the others, so it is the content that makes this file fail.
    std::ofstream(fs::path(dir_.path()) / "bad.mp3") << "this is not an MP3 file, only words";
    audio_ = eng::SdlAudio::open(dir_.path());
    // A skip here leaves out the test body, but `TearDown` still runs and finds `audio_` null,
    // which `reset` accepts.
    if (!audio_) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  }
  void TearDown() override {
    // The backend goes first: whatever it logs while closing still reaches `trace_`, and the next
    // test can open a mixer, of which there may be one at a time.
    audio_.reset();
    eng::setTraceSink(previous_);
    unsetenv("SDL_AUDIODRIVER");
  }
  size_t logsStartingWith(const std::string& prefix) const {
    const auto logs = trace_.of("log");
    // Searching backwards from position 0 can match only at the very start of the line.
    return size_t(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  testing_support::TempDir dir_;
  eng::TraceRecorder trace_;
  eng::TraceSink* previous_ = nullptr;
  std::unique_ptr<eng::SdlAudio> audio_;
};

TEST_F(SdlAudioTest, EffectsPlayWithIdsAndStopOneByOneOrAll) {
  EXPECT_EQ(audio_->driverName(), "dummy");
  const unsigned once = audio_->playEffect("tone.mp3");
  const unsigned loop = audio_->playEffect("tone.mp3", true);
  // The same file three times at once: each call gets its own id, so one can be stopped without
  // the others.
  const unsigned other = audio_->playEffect("tone.mp3", true, 1, -1, 0.5f);
  // 0 is no effect's id.
  EXPECT_NE(once, 0u);
  EXPECT_NE(loop, once);
  // This one isn't looped and the device runs in real time, so the checks on it must come before
  // the tone ends.
  EXPECT_TRUE(audio_->isEffectPlaying(once));
  EXPECT_TRUE(audio_->isEffectPlaying(loop));

  audio_->stopEffect(loop);
  EXPECT_FALSE(audio_->isEffectPlaying(loop));
  EXPECT_TRUE(audio_->isEffectPlaying(other));

  audio_->stopAllEffects();
  EXPECT_FALSE(audio_->isEffectPlaying(once));
  EXPECT_FALSE(audio_->isEffectPlaying(other));
  // Ordinary use logs nothing.
  EXPECT_EQ(trace_.of("log"), std::vector<std::string>{});
}

// The app hidden and shown again: every effect holds where it is, then goes on.
TEST_F(SdlAudioTest, PauseAllHoldsEveryEffectAndResumeAllLetsThemGoOn) {
  const unsigned loop = audio_->playEffect("tone.mp3", true);
  const unsigned other = audio_->playEffect("tone.mp3", true, 1, 0.5f, 0.5f);
  audio_->pauseAll();
  for (unsigned id : {loop, other}) {
    EXPECT_TRUE(audio_->isEffectPaused(id));
    // Pausing doesn't end an effect, so both states are true at once.
    EXPECT_TRUE(audio_->isEffectPlaying(id)) << "paused, not stopped";
  }
  audio_->resumeAll();
  for (unsigned id : {loop, other}) {
    EXPECT_FALSE(audio_->isEffectPaused(id));
    EXPECT_TRUE(audio_->isEffectPlaying(id));
  }
  // Stopped while paused, an effect stays stopped after the resume.
  audio_->pauseAll();
  audio_->stopEffect(other);
  audio_->resumeAll();
  EXPECT_TRUE(audio_->isEffectPlaying(loop));
  EXPECT_FALSE(audio_->isEffectPlaying(other));
  EXPECT_EQ(trace_.of("log"), std::vector<std::string>{});
}

TEST_F(SdlAudioTest, AStaleIdStopsNothing) {
  const unsigned first = audio_->playEffect("tone.mp3", true);
  audio_->stopAllEffects();
  const unsigned second = audio_->playEffect("tone.mp3", true);  // very likely on the same channel
  // If an id were no more than a channel number, this would silence the second effect.
  audio_->stopEffect(first);
  EXPECT_TRUE(audio_->isEffectPlaying(second));
  EXPECT_FALSE(audio_->isEffectPlaying(0));
}

TEST_F(SdlAudioTest, ManyEffectsAtOnceAllGetAChannelOrReplaceTheOldest) {
  std::vector<unsigned> ids;
  // Looped, so none ends by itself and the count below is exact.
  for (int i = 0; i < 100; ++i) ids.push_back(audio_->playEffect("tone.mp3", true));
  EXPECT_TRUE(audio_->isEffectPlaying(ids.back()));
  EXPECT_FALSE(audio_->isEffectPlaying(ids.front()));
  // 64 sound at once, so 36 of the 100 had to give way; the first started is among those and the
  // last is not.
  EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [&](unsigned id) { return audio_->isEffectPlaying(id); }), 64);
}

TEST_F(SdlAudioTest, MusicPausesResumesAndKeepsItsVolume) {
  // Set before there is any music, and it must still hold for the tracks that follow.
  audio_->setBackgroundMusicVolume(0.3f);
  audio_->playBackgroundMusic("music.mp3", true);
  EXPECT_TRUE(audio_->isMusicPlaying());
  EXPECT_FALSE(audio_->isMusicPaused());
  audio_->pauseBackgroundMusic();
  EXPECT_TRUE(audio_->isMusicPaused());
  audio_->resumeBackgroundMusic();
  EXPECT_FALSE(audio_->isMusicPaused());
  EXPECT_TRUE(audio_->isMusicPlaying());

  // A new track starts playing even if the last one was paused; the volume stays.
  audio_->pauseBackgroundMusic();
  audio_->playBackgroundMusic("music.mp3", false);
  EXPECT_FALSE(audio_->isMusicPaused());
  EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.3f);
  // Volumes are clamped to 0 to 1: 7 becomes 1, and -1 below becomes 0.
  audio_->setBackgroundMusicVolume(7);
  EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 1);
  audio_->setBackgroundMusicVolume(-1);
  EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0);
}

TEST_F(SdlAudioTest, MissingUndecodableAndRefusedFilesAreLoggedOnceAndPlayNothing) {
  // Three rounds of the same failures, to show that each file is logged once and not once per
  // call.
  for (int i = 0; i < 3; ++i) {
    // Even a missing file gives a nonzero id.
    EXPECT_NE(audio_->playEffect("missing.mp3"), 0u);
    audio_->playBackgroundMusic("missing.mp3");
    const unsigned bad = audio_->playEffect("bad.mp3", true);
    EXPECT_FALSE(audio_->isEffectPlaying(bad));
    audio_->playBackgroundMusic("bad.mp3");
    // Refused for leading out of the asset folder, with a different log line from that of a
    // missing file.
    audio_->playEffect("../tone.mp3");
  }
  EXPECT_FALSE(audio_->isMusicPlaying());
  // Six requests, three as an effect and three as music, share this one line.
  EXPECT_EQ(logsStartingWith("ASSET: missing file: missing.mp3"), 1u);
  EXPECT_EQ(logsStartingWith("AUDIO: cannot decode bad.mp3"), 1u);  // as an effect and as music
  EXPECT_EQ(logsStartingWith("ASSET: refused name outside the asset root: ../tone.mp3"), 1u);
  // A good file still plays afterwards.
  EXPECT_TRUE(audio_->isEffectPlaying(audio_->playEffect("tone.mp3")));
}

TEST_F(SdlAudioTest, OnlyOneMixerAtATime) {
  // The fixture already holds the mixer, so a second `open` returns null and logs why.
  EXPECT_EQ(eng::SdlAudio::open(dir_.path()), nullptr);
  EXPECT_EQ(logsStartingWith("AUDIO: the mixer is already open"), 1u);
}

TEST(SdlAudioWithoutDevice, FallsBackToSilenceWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  eng::TraceRecorder trace;
  eng::TraceSink* previous = eng::setTraceSink(&trace);
  auto audio = eng::openDesktopAudio(TARNWICK_TEST_ASSETS);
  // Without a device the caller still gets an object, so it needs no null check before playing.
  ASSERT_NE(audio, nullptr);
  // The null cast shows that it is some other implementation than the SDL one.
  EXPECT_EQ(dynamic_cast<eng::SdlAudio*>(audio.get()), nullptr);
  EXPECT_NE(audio->playEffect("Sel_lvl.mp3"), 0u);
  audio->playBackgroundMusic("World Goes Round.mp3");
  const auto logs = trace.of("log");
  // One line in all, from opening; the two sounds requested after it add none.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].rfind("AUDIO: no audio device", 0), 0u) << logs[0];
  // The recorder is a local, so it must be uninstalled before it goes out of scope.
  eng::setTraceSink(previous);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
#endif

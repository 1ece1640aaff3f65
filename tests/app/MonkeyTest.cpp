// The monkey through every scene under the sanitizers: nothing crashes or hangs, and stored
// progress never goes down, in memory or on disk across relaunches. TARNWICK_MONKEY_EVENTS
// sets the length (bench/monkey-soak runs a million).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/base/KeyValueStore.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/Monkey.h"

using testing_support::GameHarness;
using testing_support::Monkey;

namespace {

long eventCount() {
  const char* text = std::getenv("TARNWICK_MONKEY_EVENTS");
  const long n = text ? std::atol(text) : 0;
  return n > 0 ? n : 100000;
}

struct Progress {
  int level = 0, current = 0;
  bool operator>=(const Progress& o) const { return level >= o.level && current >= o.current; }
};

Progress stored(eng::KeyValueStore& store) {
  return {store.getInteger(game::kKeyLevel), store.getInteger(game::kKeyCurrentLevel)};
}

}  // namespace

TEST(Monkey, RandomPlayNeverCrashesAndNeverLosesProgress) {
  testing_support::TempDir data;
  {  // four levels done, so every level and the last store write can be reached
    eng::KeyValueStore seed(data.path() + eng::Engine::kSettingsFile);
    seed.setBool(game::kKeyRunMoreThanOnce, true);
    seed.setInteger(game::kKeyLevel, 4);
    seed.setInteger(game::kKeyCurrentLevel, 5);
    ASSERT_TRUE(seed.flush());
  }
  const long total = eventCount();
  const long perLaunch = std::max(1L, std::min(total, 20000L));
  Progress best{4, 5};
  long done = 0;
  std::set<std::string> scenes;
  for (uint64_t launch = 1; done < total; ++launch) {
    auto game = std::make_unique<GameHarness>(data.path());
    ASSERT_TRUE(stored(game->engine().store()) >= best) << "lost on disk before launch " << launch;
    Monkey monkey(*game, launch);
    for (long i = 0; i < perLaunch && done < total; ++i, ++done) {
      monkey.step();
      scenes.insert(game->sceneName());
      const Progress now = stored(game->engine().store());
      ASSERT_TRUE(now >= best) << "progress went down at event " << done << ": " << now.level << "/" << now.current;
      best = now;
      game->trace().events.clear();  // a long run would otherwise hold every event
    }
  }
  RecordProperty("events", std::to_string(done));
  std::string seen;
  for (const std::string& s : scenes) seen += " " + s;
  std::printf("monkey: %ld events, progress %d/%d, scenes:%s\n", done, best.level, best.current, seen.c_str());
  if (total >= 100000) EXPECT_GE(scenes.size(), 8u) << "not every scene was reached:" << seen;
}

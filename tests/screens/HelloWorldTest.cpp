// The main menu.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/GameGlobals.h"
#include "screens/HelloWorld.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;

namespace {
// These tests tap the main menu at fixed design points and compare what the harness recorded:
// sounds, music, host calls, scene changes and log lines. Most take a mark, act, and read the
// lines since that mark, so both content and order count. The MUSIC global carries the sound
// setting from one build of the menu to the next.
constexpr eng::Vec2 kPlay{533, 473}, kSound{966, 59}, kMore{548, 158}, kNothing{100, 700};

// The sound picture is chosen while the menu is built, so a changed MUSIC shows only in a new
// scene. Returns once the new menu is the running scene.
void rebuildMenu(GameHarness& game) {
  game.engine().director().replaceScene(game::HelloWorld::createScene(*game.app().context()), 0.5f);
  game.waitForScene("HelloWorld");
}
}  // namespace

TEST(HelloWorld, SoundSwitchPictureAndVolumeFollowMusicWhenBuilt) {
  GameHarness game;
  game.goToMainMenu();
  EXPECT_EQ(game.layer<game::HelloWorld>()->Main_Sound->getTexture()->name, "Main_Sound.png");
  EXPECT_EQ(game.engine().audio().getBackgroundMusicVolume(), 0.3f);

  MUSIC = 0;
  game.engine().audio().setBackgroundMusicVolume(0);
  // The mark comes after the volume was set by hand, so that change stays out of the lines checked
  // below.
  const size_t from = game.mark();
  rebuildMenu(game);
  EXPECT_EQ(game.layer<game::HelloWorld>()->Main_Sound->getTexture()->name, "Main_Mute.png");
  EXPECT_EQ(game.lines(from), std::vector<std::string>{"scene: HelloWorld"}) << "volume untouched with sound off";
}

TEST(HelloWorld, SoundSwitchClicksBeforeTurningOffAndIsSilentTurningOn) {
  GameHarness game;
  game.goToMainMenu();
  size_t from = game.mark();
  game.driver().tap(kSound);
  // The click has to come before the volume drops to 0. The log line holds the touch in design
  // coordinates, with an index that starts at 1.
  EXPECT_EQ(game.lines(from), (std::vector<std::string>{"sound: x_info.mp3", "music: volume 0",
                                                        "log: Ls_Lvl[1]->setPosition(Vec2(SCALE_RATIO_X*966,SCALE_RATIO_Y* 59));"}));
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(game.layer<game::HelloWorld>()->Main_Sound->getTexture()->name, "Main_Mute.png");

  game.driver().wait(0.5);
  from = game.mark();
  game.driver().tap(kSound);
  // Looking at the first line alone is enough: a click played before the music came back would
  // stand here instead.
  EXPECT_EQ(game.lines(from)[0], "music: volume 0.3");
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(game.layer<game::HelloWorld>()->Main_Sound->getTexture()->name, "Main_Sound.png");
}

TEST(HelloWorld, PlayWithSoundOffStillGoesThroughTheAdvertAndTheLoadingScreen) {
  GameHarness game;
  game.goToMainMenu();
  game.driver().tap(kSound);
  game.driver().wait(0.5);
  const size_t from = game.mark();
  game.driver().tap(kPlay);
  EXPECT_EQ(SEL_LVL, 1);
  // With sound off the list has no click in it, yet the advert, the banner and the loading screen
  // still come in that order.
  EXPECT_EQ(game.lines(from), (std::vector<std::string>{"host: showFullScreenAd", "host: showBannerAd 1",
                                                        "scene: LoadingScreen"}));
  EXPECT_TRUE(game.waitForScene("Level_Screen", 12));
}

TEST(HelloWorld, MoreOnlyHidesTheBannerAndEveryTouchEndIsLogged) {
  GameHarness game;
  game.goToMainMenu();
  const size_t from = game.mark();
  game.driver().tap(kMore);
  game.driver().tap(kNothing);
  // The button's own lines come before the log line of the same touch. The second tap hits no
  // button and so leaves only its log line, numbered 2.
  EXPECT_EQ(game.lines(from),
            (std::vector<std::string>{"sound: x_info.mp3", "host: hideBannerAd",
                                      "log: Ls_Lvl[1]->setPosition(Vec2(SCALE_RATIO_X*548,SCALE_RATIO_Y*158));",
                                      "log: Ls_Lvl[2]->setPosition(Vec2(SCALE_RATIO_X*100,SCALE_RATIO_Y*700));"}));
  // Two touch ends have moved the index from 1 to 3.
  EXPECT_EQ(game.layer<game::HelloWorld>()->Log_Index, 3);
  EXPECT_EQ(game.sceneName(), "HelloWorld");
}

TEST(HelloWorld, BackKeyAsksTheHostToExit) {
  GameHarness game;
  game.goToMainMenu();
  const size_t from = game.mark();
  game.driver().keyBack();
  EXPECT_EQ(game.lines(from), (std::vector<std::string>{"log: you pressed keyback", "host: exitByBackKey"}));
  EXPECT_TRUE(game.host().exitRequested());
}

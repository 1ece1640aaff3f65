// The frame every level shares: the settings panel, Next or Done, more-games, the back key,
// the music volumes and what differs from one level to the next.

#include <gtest/gtest.h>

#include "levels/frame/LevelLayer.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"

using game::LevelLayer;
using testing_support::countOf;
using testing_support::enterLevel;
using testing_support::GameHarness;
using testing_support::withoutLayoutLog;

namespace {
// Touch points. With the panel closed its buttons lie stacked at kStack; open, Replay rests 66 to
// the right, and Sound and Level 82 and 164 lower in y.
constexpr eng::Vec2 kStack{42, 629}, kReplayOpen{108, 629}, kSoundOpen{42, 547}, kLevelOpen{42, 465};
constexpr eng::Vec2 kGoOn{981, 537}, kMore{981, 629};
// A corner of Next or Done clear of level 1's first tool button, which the button overlaps.
constexpr eng::Vec2 kGoOnCorner{1012, 568};

// Half a second is long enough for the panel to finish opening, before which its buttons ignore
// taps.
void openPanel(GameHarness& game) {
  game.driver().tap(kStack);
  game.driver().wait(0.5);
}

bool any(const std::vector<std::string>& lines, const std::string& prefix) {
  return !testing_support::starting(lines, prefix).empty();
}
}  // namespace

// The second tap comes at 0.3 seconds, while the panel is still moving, and must neither close it
// nor play a second sound.
TEST(LevelFrame, SettingsTappedTwiceWithinHalfASecondOpensOnce) {
  GameHarness game;
  auto* level = enterLevel<LevelLayer>(game, 1);
  const size_t from = game.mark();
  game.driver().tap(kStack);
  game.driver().wait(0.3);
  game.driver().tap(kStack);
  EXPECT_TRUE(level->Setting_Open);
  EXPECT_EQ(countOf(game.lines(from), "sound: button_settingin.mp3"), 1);
  EXPECT_EQ(countOf(game.lines(from), "sound: button_settingout.mp3"), 0);
  EXPECT_EQ(level->Setting_Btn->getTexture()->name, "Close.png");

  // This brings the time since the first tap to 0.6 seconds, past the end of the opening.
  game.driver().wait(0.3);  // open now: the settings button answers again and closes
  EXPECT_TRUE(level->Setting_Active);
  game.driver().tap(kStack);
  // Closing clears Setting_Open and Setting_Active at once, while Setting_Lock stays set until the
  // buttons are back in their stack.
  EXPECT_FALSE(level->Setting_Open);
  EXPECT_FALSE(level->Setting_Active) << "closing disables the buttons from the next frame";
  EXPECT_TRUE(level->Setting_Lock);
  EXPECT_EQ(level->Setting_Btn->getTexture()->name, "Setting.png");
  game.driver().wait(0.5);
  EXPECT_FALSE(level->Setting_Lock);
  EXPECT_EQ(level->Replay_Btn->getPosition(), level->Setting_Btn->getPosition()) << "stacked again";
}

// `open` is where the button rests once the panel is open. `button` is a pointer to member because
// the cases are built before any level exists.
struct PanelButtonCase {
  const char* name;
  eng::Vec2 open;
  eng::Sprite* LevelLayer::*button;
};

class PanelButtonsWhileOpening : public ::testing::TestWithParam<PanelButtonCase> {};

TEST_P(PanelButtonsWhileOpening, IgnoreTapsWhereTheyAlreadyLieThenAnswerOnceOpen) {
  GameHarness game;
  auto* level = enterLevel<LevelLayer>(game, 1);
  game.driver().tap(kStack);
  game.driver().wait(0.4);
  eng::Sprite* button = level->*GetParam().button;
  const size_t early = game.mark();
  testing_support::tapNode(game, *button);  // it is nearly in place but the panel is still opening
  EXPECT_EQ(countOf(game.lines(early), "sound: x_info.mp3"), 0);
  // These two catch an effect without a sound: the Sound button would change MUSIC, and the Level
  // button would leave the scene.
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(game.sceneName(), "View1");

  game.driver().wait(0.2);
  const size_t open = game.mark();
  game.driver().tap(GetParam().open);
  EXPECT_EQ(countOf(game.lines(open), "sound: x_info.mp3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanelButtonsWhileOpening,
                         ::testing::Values(PanelButtonCase{"Sound", kSoundOpen, &LevelLayer::Sound_Btn},
                                           PanelButtonCase{"Replay", kReplayOpen, &LevelLayer::Replay_Btn},
                                           PanelButtonCase{"Level", kLevelOpen, &LevelLayer::Level_Btn}),
                         [](const auto& info) { return std::string(info.param.name); });

// All the stacked buttons lie under the same touch, so the exact list of lines proves that none
// but the settings button answered.
TEST(LevelFrame, WithThePanelClosedATapOnTheStackOnlyOpensIt) {
  GameHarness game;
  enterLevel<LevelLayer>(game, 1);
  const size_t from = game.mark();
  game.driver().tap(kStack);
  game.driver().wait(1);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{"sound: button_settingin.mp3"});
  EXPECT_EQ(MUSIC, 1);
}

// Turning off plays the click first, while it can still be heard, and then sets the volume to 0.
// Turning on makes no click and sets 0.4, not the 0.3 that entering a level uses.
TEST(LevelFrame, SoundSwitchClicksBeforeTurningOffAndTurnsOnSilentlyAtFourTenths) {
  GameHarness game;
  game.goToMainMenu();
  // Marked before the level is entered, so that the volume set on entry is among the lines.
  size_t from = game.mark();
  auto* level = enterLevel<LevelLayer>(game, 2);
  EXPECT_EQ(countOf(game.lines(from), "music: volume 0.3"), 1) << "entering a level sets 0.3";
  EXPECT_EQ(level->Sound_Btn->getTexture()->name, "Sound.png");
  openPanel(game);

  from = game.mark();
  game.driver().tap(kSoundOpen);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), (std::vector<std::string>{"sound: x_info.mp3", "music: volume 0"}));
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(level->Sound_Btn->getTexture()->name, "Mute.png");

  game.driver().wait(0.3);
  from = game.mark();
  game.driver().tap(kSoundOpen);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{"music: volume 0.4"});
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(level->Sound_Btn->getTexture()->name, "Sound.png");
}

// Replay builds a new layer for the same level, so whatever lives in globals or the store has to
// survive while the panel starts closed again.
TEST(LevelFrame, ReplayKeepsSoundChoicesAndProgressWithoutAdvertOrLoadingScreen) {
  GameHarness game;
  // Puts progress in the store first, so that there is something a faulty replay could change.
  game::recordCompletedLevel(game.engine().store(), 1);
  auto* level = enterLevel<LevelLayer>(game, 2);
  SEL_DRESS = 3;
  SEL_Candl = 2;
  openPanel(game);
  game.driver().tap(kSoundOpen);  // sound off
  game.driver().wait(0.3);

  const size_t from = game.mark();
  game.driver().tap(kReplayOpen);
  // One second is enough because replay goes straight to the scene with no loading screen between.
  ASSERT_TRUE(game.waitForScene("View2", 1));
  const auto lines = game.lines(from);
  EXPECT_EQ(countOf(lines, "scene: View2"), 1);
  EXPECT_FALSE(any(lines, "host:"));
  EXPECT_FALSE(any(lines, "store:"));
  EXPECT_FALSE(any(lines, "music:")) << "sound off: the new level leaves the volume alone";
  EXPECT_FALSE(any(lines, "scene: LoadingScreen"));

  auto* again = game.layer<LevelLayer>();
  // The old pointer is only compared here; the layer it named may be gone, so nothing may be read
  // through it.
  EXPECT_NE(again, level);
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(again->Sound_Btn->getTexture()->name, "Mute.png");
  EXPECT_FALSE(again->Setting_Open);
  EXPECT_EQ(SEL_DRESS, 3);
  EXPECT_EQ(SEL_Candl, 2);
  // Completing level 1 left Level at 1 and the stored current level at 2, and replaying level 2
  // must not move either.
  EXPECT_EQ(Level, 1);
  EXPECT_EQ(game.engine().store().getInteger(game::kKeyCurrentLevel), 2);
}

TEST(LevelFrame, LevelButtonShowsAnAdvertAndGoesThroughALoadingScreenToTheSelection) {
  GameHarness game;
  enterLevel<LevelLayer>(game, 1);
  openPanel(game);
  const size_t from = game.mark();
  game.driver().tap(kLevelOpen);
  // SEL_LVL tells the loading screen where to go: 1 leads to the level selection, the same route
  // that Done takes in level 5.
  EXPECT_EQ(SEL_LVL, 1);
  const auto lines = game.lines(from);
  // stopAll must come before the click, or it would cut the click off.
  EXPECT_EQ(lines[0], "sound: stopAll");
  EXPECT_EQ(lines[1], "sound: x_info.mp3");
  EXPECT_EQ(countOf(lines, "host: showFullScreenAd"), 1);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  EXPECT_TRUE(game.waitForScene("Level_Screen", 12));
}

// What the button leading onward does in one level. `route` is the value it puts in SEL_LVL: 3 to
// 6 for the levels after 1 to 4, and 1 for the selection after level 5. `litFromStart` is true
// only for level 3.
struct GoOnCase {
  int level;
  bool litFromStart;
  int route;
  const char* next;
};

class GoOnButton : public ::testing::TestWithParam<GoOnCase> {};

TEST_P(GoOnButton, AnswersOnlyWhenLitAndLeadsThroughAnAdvertAndALoadingScreen) {
  const GoOnCase c = GetParam();
  GameHarness game;
  auto* level = enterLevel<LevelLayer>(game, c.level);
  eng::Sprite* goOn = level->goOnButton();
  ASSERT_NE(goOn, nullptr);
  EXPECT_EQ(goOn == level->Done_Btn, c.level == 5);
  EXPECT_EQ(goOn->getTexture()->name, c.level == 5 ? "Done.png" : "Next.png");
  EXPECT_EQ(goOn->getOpacity(), c.litFromStart ? 255 : 0);
  EXPECT_GT(goOn->getNumberOfRunningActions(), 0u) << "it pulses from the start, lit or not";

  // The unlit button is in place but fully transparent, and its opacity alone decides whether it
  // answers. The tap must leave no line in the log.
  if (!c.litFromStart) {
    const size_t dark = game.mark();
    game.driver().tap(kGoOnCorner);
    EXPECT_EQ(withoutLayoutLog(game.lines(dark)), std::vector<std::string>{});
    goOn->setOpacity(255);  // as the level's own work would light it
  }
  // Cleared first, so that the value read below can only have come from this tap.
  SEL_LVL = 0;
  const size_t from = game.mark();
  game.driver().tap(kGoOnCorner);
  EXPECT_EQ(SEL_LVL, c.route);
  // The whole sequence is compared, so its order counts too: silence, click, full-screen advert,
  // banner, then the loading screen.
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), (std::vector<std::string>{"sound: stopAll", "sound: x_info.mp3",
                                                                          "host: showFullScreenAd", "host: showBannerAd 1",
                                                                          "scene: LoadingScreen"}));
  // The loading screen runs for a while before it moves on, hence the limit of 12 seconds.
  EXPECT_TRUE(game.waitForScene(c.next, 12));
}

INSTANTIATE_TEST_SUITE_P(Levels, GoOnButton,
                         ::testing::Values(GoOnCase{1, false, 3, "View2"}, GoOnCase{2, false, 4, "View3"},
                                           GoOnCase{3, true, 5, "View4"}, GoOnCase{4, false, 6, "View5"},
                                           GoOnCase{5, false, 1, "Level_Screen"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// In level 1 the touch reaches both buttons, so the banner is hidden and the game also moves on.
// In level 2 more-games takes it alone and the scene stays.
TEST(LevelFrame, OneTouchOnMoreAndNextDoesBothInLevelOneButOnlyHidesTheBannerInLevelTwo) {
  for (const int n : {1, 2}) {
    GameHarness game;
    auto* level = enterLevel<LevelLayer>(game, n);
    // The two buttons lie apart; put more-games over the lit Next so that one touch hits both.
    level->Next_Btn->setOpacity(255);
    // With the positions equal, the centre of Next lies inside both buttons.
    level->More_Btn->setPosition(level->Next_Btn->getPosition());
    const size_t from = game.mark();
    game.driver().tap(kGoOn);
    const auto lines = game.lines(from);
    EXPECT_EQ(countOf(lines, "host: hideBannerAd"), 1) << "level " << n;
    EXPECT_EQ(countOf(lines, "host: showFullScreenAd"), n == 1 ? 1 : 0) << "level " << n;
    EXPECT_EQ(game.sceneName(), n == 1 ? "LoadingScreen" : "View2");
  }
}

// More-games is not part of the panel, so it must work while the panel is closed, opening and
// open: three taps, three clicks.
TEST(LevelFrame, MoreGamesAnswersInEveryPanelState) {
  GameHarness game;
  enterLevel<LevelLayer>(game, 1);
  const size_t from = game.mark();
  game.driver().tap(kMore);  // closed
  game.driver().tap(kStack);
  game.driver().tap(kMore);  // opening
  game.driver().wait(0.6);
  game.driver().tap(kMore);  // open
  const auto lines = game.lines(from);
  EXPECT_EQ(countOf(lines, "host: hideBannerAd"), 3);
  EXPECT_EQ(countOf(lines, "sound: x_info.mp3"), 3);
}

// The back key skips both the advert and the loading screen, unlike the panel's Level button.
TEST(LevelFrame, BackKeyOpensTheSelectionDirectlyInEveryLevel) {
  for (int n = 1; n <= 5; ++n) {
    GameHarness game;
    enterLevel<LevelLayer>(game, n);
    // A value the selection route would not set; finding it unchanged proves that the key never
    // touched SEL_LVL.
    SEL_LVL = 4;
    const size_t from = game.mark();
    game.driver().keyBack();
    EXPECT_TRUE(game.waitForScene("Level_Screen", 1)) << "level " << n;
    const auto lines = game.lines(from);
    EXPECT_EQ(lines.front(), "log: you pressed keyback");
    EXPECT_FALSE(any(lines, "host:"));
    EXPECT_EQ(lines[1], "sound: stopAll");
    EXPECT_FALSE(any(lines, "scene: LoadingScreen"));
    EXPECT_EQ(SEL_LVL, 4);
  }
}

// Replay and Level both have to silence running effects before their own click, so the first two
// lines are compared in order.
TEST(LevelFrame, LevelFourStopsEveryEffectBeforeReplayAndLevel) {
  for (const eng::Vec2 button : {kReplayOpen, kLevelOpen}) {
    GameHarness game;
    enterLevel<LevelLayer>(game, 4);
    openPanel(game);
    const size_t from = game.mark();
    game.driver().tap(button);
    const auto lines = withoutLayoutLog(game.lines(from));
    // Stops the test before the indexing below would read past a short list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "sound: stopAll");
    EXPECT_EQ(lines[1], "sound: x_info.mp3");
  }
}

// `panelZ` applies to the four panel buttons and to Next or Done, `moreZ` to more-games; `camera`
// tells whether the level has a camera button at all.
struct LayoutCase {
  int level;
  int panelZ, moreZ;
  bool camera;
};

class FrameLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayout, ZOrdersAndTheCameraFollowTheLevel) {
  const LayoutCase c = GetParam();
  GameHarness game;
  auto* level = enterLevel<LevelLayer>(game, c.level);
  for (eng::Sprite* b :
       {level->Replay_Btn, level->Level_Btn, level->Sound_Btn, level->Setting_Btn, level->goOnButton()})
    EXPECT_EQ(b->getLocalZOrder(), c.panelZ);
  EXPECT_EQ(level->More_Btn->getLocalZOrder(), c.moreZ);
  // An assert, because the lines below follow the Camera_Btn pointer whenever a camera is
  // expected.
  ASSERT_EQ(level->Camera_Btn != nullptr, c.camera);
  if (!c.camera) return;
  // The button is built at y 628 but the panel moves it at y 629, so after one opening and closing
  // it rests one unit higher than it started.
  EXPECT_EQ(level->Camera_Btn->getPosition(), eng::Vec2(109, 628));
  openPanel(game);
  // Opening pushes the camera from x 109 to 174, clear of Replay, which comes to rest at 108.
  EXPECT_EQ(level->Camera_Btn->getPosition(), eng::Vec2(174, 629));
  game.driver().tap(kStack);
  game.driver().wait(0.5);
  EXPECT_EQ(level->Camera_Btn->getPosition(), eng::Vec2(109, 629));
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameLayout,
                         ::testing::Values(LayoutCase{1, 0, 16, false}, LayoutCase{2, 5, 5, false},
                                           LayoutCase{3, 0, 0, true}, LayoutCase{4, 0, 16, false},
                                           LayoutCase{5, 0, 16, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelFrame, WhileAPhotoIsUnderWayTheFrameIgnoresTouches) {
  GameHarness game;
  auto* level = enterLevel<LevelLayer>(game, 3);
  // An opacity just below the full 255 is how the frame sees a photo under way; a single step down
  // is enough to hold back both settings and Next.
  level->Camera_Btn->setOpacity(254);
  const size_t from = game.mark();
  game.driver().tap(kStack);
  game.driver().tap(kGoOn);  // lit from the start in level 3
  EXPECT_FALSE(level->Setting_Open);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
}

// `records` says whether merely entering `level` should write progress, given the next level the
// player had reached.
struct BuildRecordCase {
  int level;
  int currentLevel;  // Current_Level_Int when the level is entered
  bool records;
};

class RecordedOnBuild : public ::testing::TestWithParam<BuildRecordCase> {};

TEST_P(RecordedOnBuild, LevelsThreeAndFiveCountAsSoonAsTheyAreEntered) {
  const BuildRecordCase c = GetParam();
  GameHarness game;
  game.goToMainMenu();
  // Set once the main menu is up and before the level is entered, because the level looks at them
  // as it is built. Level stays one behind: with 3 as the next level, 2 is the last one completed.
  Current_Level_Int = c.currentLevel;
  Level = c.currentLevel - 1;
  const size_t from = game.mark();
  enterLevel<LevelLayer>(game, c.level);
  const auto stored = testing_support::starting(game.lines(from), "store:");
  if (!c.records) {
    EXPECT_EQ(stored, std::vector<std::string>{});
    return;
  }
  // Entering level 3 in its turn stores 3 as completed and 4 as the next level, in that order.
  EXPECT_EQ(stored, (std::vector<std::string>{"store: Get_Level=" + std::to_string(c.level),
                                              "store: Get_Current_Level=" + std::to_string(c.level + 1)}));
  EXPECT_EQ(Level, c.level);
}

// Level 3 with 1 next is entered too early, and level 5 with 6 next is already recorded, so
// neither writes. Levels 2 and 4 do not write on entry even when it is their turn.
INSTANTIATE_TEST_SUITE_P(Cases, RecordedOnBuild,
                         ::testing::Values(BuildRecordCase{3, 3, true}, BuildRecordCase{5, 5, true},
                                           BuildRecordCase{3, 1, false}, BuildRecordCase{5, 6, false},
                                           BuildRecordCase{2, 2, false}, BuildRecordCase{4, 4, false}),
                         [](const auto& info) {
                           // Levels 3 and 5 appear twice, so the name needs both numbers to be
                           // unique, as in Level3Next1.
                           return "Level" + std::to_string(info.param.level) + "Next" +
                                  std::to_string(info.param.currentLevel);
                         });

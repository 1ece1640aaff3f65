// Level 2's step machine and its five tools.

#include <gtest/gtest.h>

#include "levels/view2/View2.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelTwoPlay.h"

using game::View2;
using testing_support::centreOf;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::screenAt;
using testing_support::starting;
namespace level2 = testing_support::level2;

namespace {
// Plays the tasks before tool k's turn.
void playUpTo(GameHarness& game, int k) {
  // Each condition adds one earlier task, so tool 3 gets the brush and the shower played and tool
  // 1 nothing; Tool_Step is then k - 1.
  if (k > 1) level2::brushTheMask(game);
  if (k > 2) level2::washTheMask(game);
  if (k > 3) level2::dryTheDrops(game);
  if (k > 4) level2::pluckTheBrows(game);
}
}  // namespace

TEST(View2Tools, EachTrayToolAnswersOnlyInItsOwnTurnAndWhileNoToolIsOut) {
  GameHarness game;
  View2* v = level2::enter(game);
  const size_t from = game.mark();
  for (int k = 2; k <= 5; ++k) {  // out of turn
    level2::takeTool(game, k);
    level2::letGo(game);
  }
  EXPECT_EQ(v->Tool_Drag, 0);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(countOf(game.lines(from), "sound: tools_picked.mp3"), 0);

  // The tray brush is hopping, so its centre is read once and used for both the touch and the
  // comparison.
  const eng::Vec2 brush = centreOf(*v->Panel_Brush);
  game.driver().touchDown(brush);
  EXPECT_EQ(v->Tool_Drag, View2::kBrush);
  EXPECT_TRUE(v->Tool_In_Use);
  EXPECT_FALSE(v->Panel_Brush->isVisible());
  EXPECT_EQ(v->Use_Brush->getPosition(), brush) << "the held brush starts under the finger";
  game.driver().touchUp(centreOf(*v->Panel_Brush));
  // Tool_Drag holds the tool's number while it is held, that number times kReturning during the
  // flight back, and kDragIdle once it has landed.
  EXPECT_EQ(v->Tool_Drag, View2::kBrush * View2::kReturning);

  level2::takeTool(game, 1);  // during the flight back: the brush is still out
  EXPECT_EQ(v->Tool_Drag, View2::kBrush * View2::kReturning);
  game.driver().touchUp(centreOf(*v->Panel_Brush));
  EXPECT_EQ(countOf(game.lines(from), "sound: tools_picked.mp3"), 1);
}

namespace {
// What each tool's task has counted so far.
int progressOf(const View2& v, int k) {
  // Gives each task a number that rises from 0. The results hold just during tool k's own turn: a
  // finished wash sets the opacity back to 255 and would read 0, and 7 - Drop_Count supposes that
  // all seven drops came out.
  switch (k) {
    case 1: return v.Mask_Count;
    case 2: return 255 - v.Use_Mask->getOpacity();
    case 3: return 7 - v.Drop_Count;
    case 4: return v.Plucked[1] + v.Plucked[2] + v.Plucked[3];
    default: {
      int steamed = 0;
      for (int i = 1; i <= 7; ++i) steamed += v.Steam_Done[i];
      return steamed;
    }
  }
}
}  // namespace

// Each tool let go before its task is done flies back to its own point in 0.3 s, lies on the
// tray again, keeps hopping, and what its task has counted is kept.
TEST(View2Tools, AToolLetGoEarlyFliesBackToItsPointKeepsItsTurnAndItsProgress) {
  // Design points indexed by tool number, entry 0 unused: the first mask sample, the first drop
  // spot for shower, towel and steamer, and the first brow piece for the tweezers.
  const eng::Vec2 firstTarget[6] = {{}, {544, 547}, {582, 559}, {582, 559}, {548, 537}, {582, 559}};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("tool " + std::to_string(k));
    GameHarness game;
    View2* v = level2::enter(game);
    playUpTo(game, k);
    ASSERT_EQ(v->Tool_Step, k - 1);

    level2::takeTool(game, k);
    level2::moveTipTo(game, k, firstTarget[k]);
    const int progress = progressOf(*v, k);
    // One move must already count something, or the check that progress survives the return would
    // prove nothing.
    EXPECT_GT(progress, 0);
    // The touch ends where the tool already is, so the flight starts from a known point and its
    // midpoint can be worked out.
    const eng::Vec2 finger = level2::heldTool(*v, k)->getPosition();
    game.driver().touchUp(finger);
    EXPECT_EQ(v->Tool_Drag, k * View2::kReturning);
    EXPECT_FALSE(v->Shower_Particle->isVisible());
    EXPECT_FALSE(v->Steam_Particle->isVisible());
    EXPECT_EQ(v->Sponge_Sound_On + v->Shower_Sound_On + v->Clean_Sound_On + v->Steam_Sound_On, 0);

    game.driver().frames(9);  // half of the 0.3-s flight
    const eng::Vec2 home = screenAt(game, level2::kHomes[k].x, level2::kHomes[k].y);
    const eng::Vec2 half = (finger + home) / 2, now = level2::heldTool(*v, k)->getPosition();
    EXPECT_NEAR(now.x, half.x, 0.5);
    EXPECT_NEAR(now.y, half.y, 0.5);
    EXPECT_TRUE(v->Tool_In_Use);
    // Nine and ten frames make 19, one more than the 18 that 0.3 s takes at 60 frames a second, so
    // the landing has been handled.
    game.driver().frames(10);
    EXPECT_EQ(level2::heldTool(*v, k)->getPosition(), screenAt(game, 100000, 100000));
    EXPECT_EQ(v->Tool_Drag, View2::kDragIdle);
    EXPECT_FALSE(v->Tool_In_Use);
    EXPECT_TRUE(level2::trayTool(*v, k)->isVisible());
    EXPECT_EQ(level2::trayTool(*v, k)->getNumberOfRunningActions(), 1u) << "still its turn";
    EXPECT_EQ(v->Tool_Step, k - 1);
    EXPECT_EQ(progressOf(*v, k), progress);
  }
}

TEST(View2Tools, TheTurnPassesOnOnlyOnceTheToolIsBackAndTheFinishedToolRestsInItsPlace) {
  GameHarness game;
  View2* v = level2::enter(game);
  level2::takeTool(game, 1);
  level2::sweepBrush(game, 410, 545);  // every sample but the topmost ones
  // The sweep has to leave some samples unpainted, so that the task ends during the strokes at y
  // 575 and the brush can be caught at the start of its flight.
  EXPECT_LT(v->Mask_Count, 86);
  for (float x = 560; x <= 660; x += 10) level2::moveTipTo(game, 1, {x, 575});
  EXPECT_EQ(v->Tool_Step, 1);
  EXPECT_EQ(v->Tool_Drag, View2::kBrush * View2::kReturning) << "the brush flies back by itself";
  // Tool_Step is already 1 here, yet the shower does not hop: the step changes with the last
  // sample, the tray's hopping at the landing.
  EXPECT_EQ(v->Panel_Shower->getNumberOfRunningActions(), 0u) << "the shower waits for the brush";
  level2::takeTool(game, 2);
  EXPECT_EQ(v->Tool_Drag, View2::kBrush * View2::kReturning);
  level2::letGo(game);
  EXPECT_EQ(v->Panel_Brush->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(v->Panel_Brush->getPosition(), screenAt(game, 112, 118));
  EXPECT_EQ(v->Panel_Shower->getNumberOfRunningActions(), 1u);
}

TEST(View2Tools, TheShowerTakes255StrokesOverTheMaskAndItsSoundFollowsTheFingerNotTheTip) {
  GameHarness game;
  View2* v = level2::enter(game);
  level2::brushTheMask(game);
  const size_t from = game.mark();
  level2::takeTool(game, 2);
  EXPECT_TRUE(v->Shower_Particle->isVisible());
  // The finger below the mask, the tip over its lower edge: washing, but no sound.
  for (int s = 0; s < 10; ++s) game.driver().touchMove(screenAt(game, 520 + float(s % 2), 300));
  EXPECT_EQ(v->Use_Mask->getOpacity(), 245);
  EXPECT_EQ(countOf(game.lines(from), "sound: shower.mp3 loop"), 0);
  // These 244 strokes bring the total to 254 and the opacity to 1, with the mask still showing;
  // the single move below is the 255th and ends the task.
  for (int s = 10; s < 254; ++s) level2::moveTipTo(game, 2, {690, 590}, float(s % 2));
  EXPECT_EQ(v->Use_Mask->getOpacity(), 1);
  EXPECT_TRUE(v->Use_Mask->isVisible());
  EXPECT_EQ(countOf(game.lines(from), "sound: shower.mp3 loop"), 1);
  game.driver().touchMove(screenAt(game, 521, 300));  // the finger off the mask: the sound goes on
  EXPECT_EQ(v->Tool_Step, 2);
  EXPECT_FALSE(v->Use_Mask->isVisible());
  EXPECT_EQ(v->Use_Mask->getOpacity(), 255);
  EXPECT_FALSE(v->Shower_Particle->isVisible());
  EXPECT_EQ(v->Drop_Count, 0) << "the tip never passed over a drop spot";
  EXPECT_EQ(v->Shower_Sound_On, 0);
  EXPECT_EQ(starting(game.lines(from), "sound: stop ").size(), 1u);
}

// The brush, the towel and the steamer loop their sound while their tip is over the mask
// and stop it when the tip leaves it or the tool is let go.
TEST(View2Tools, TheLoopingSoundsFollowTheTipOnAndOffTheMask) {
  const char* loops[6] = {nullptr, "face-mask-sponge.mp3", nullptr, "water-clean.mp3", nullptr, "Steam.mp3"};
  for (int k : {1, 3, 5}) {
    SCOPED_TRACE(loops[k]);
    GameHarness game;
    level2::enter(game);
    playUpTo(game, k);
    const size_t from = game.mark();
    level2::takeTool(game, k);
    // Onto the mask, one unit along it, off it and on again: the second point must not start the
    // loop anew, the third stops it, the fourth starts it, and letting go stops it.
    for (eng::Vec2 tip : {eng::Vec2{690, 590}, eng::Vec2{691, 590}, eng::Vec2{300, 650}, eng::Vec2{690, 590}})
      level2::moveTipTo(game, k, tip);
    level2::letGo(game);
    std::vector<std::string> sounds;
    // Stop lines lose their varying id, and substr(7) cuts the seven characters of "sound: " from
    // the others.
    for (const auto& l : starting(game.lines(from), "sound: "))
      sounds.push_back(l.rfind("sound: stop ", 0) == 0 ? "stop" : l.substr(7));
    EXPECT_EQ(sounds, (std::vector<std::string>{"tools_picked.mp3", std::string(loops[k]) + " loop", "stop",
                                                std::string(loops[k]) + " loop", "stop"}));
  }
}

TEST(View2Tools, WithNoDropsLeftTheFirstTowelMoveFinishesTheTowel) {
  GameHarness game;
  View2* v = level2::enter(game);
  level2::brushTheMask(game);
  level2::washTheMask(game, /*overTheDrops=*/false);
  ASSERT_EQ(v->Drop_Count, 0);
  level2::takeTool(game, 3);
  // The towel checks for an empty count on a move, wherever its tip is, so a wash that showed no
  // drops cannot block the level.
  game.driver().touchMove(screenAt(game, 300, 400));  // anywhere
  EXPECT_EQ(v->Tool_Step, 3);
  EXPECT_EQ(v->Tool_Drag, View2::kTowel * View2::kReturning);
}

TEST(View2Tools, ThePluckedPieceRisesOverEverythingAndFallsOffTheScreenAndCountsOnce) {
  GameHarness game;
  View2* v = level2::enter(game);
  playUpTo(game, 4);
  const size_t from = game.mark();
  level2::takeTool(game, 4);
  for (int s = 0; s < 3; ++s) level2::moveTipTo(game, 4, level2::kBrowSpots[2], float(s % 2));
  EXPECT_EQ(v->Brow_Hair[2]->getOpacity(), 254);
  // Plucking lifts the piece from z 5, where the hair covers it, to 10.
  EXPECT_EQ(v->Brow_Hair[2]->getLocalZOrder(), 10);
  EXPECT_EQ((std::vector<int>{v->Plucked[1], v->Plucked[2], v->Plucked[3]}), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(countOf(game.lines(from), "sound: Twizzer.mp3"), 1) << "a plucked piece cannot be plucked again";
  EXPECT_EQ(v->Use_Pluker->getTexture()->name, "V2_Use_Pluker_2.png") << "the tweezers close";
  game.driver().wait(0.25);
  EXPECT_EQ(v->Use_Pluker->getTexture()->name, "V2_Use_Pluker_1.png") << "and open again";
  EXPECT_GT(v->Brow_Hair[2]->getPosition().y, 550) << "pulled up first";
  game.driver().wait(1);
  EXPECT_EQ(v->Brow_Hair[2]->getPosition(), eng::Vec2(575 - 20, -30));
  EXPECT_EQ(v->Tool_Step, 3);
}

TEST(View2Tools, TheSteamerSteamsTheDropSpotsThatTheTowelDriedAndShowsSteamFromTheFirst) {
  GameHarness game;
  View2* v = level2::enter(game);
  playUpTo(game, 5);
  // The drops are already hidden, so the steamer must go by the spots and its own Steam_Done
  // flags, not by visible drops.
  for (int i = 1; i <= 7; ++i) ASSERT_FALSE(v->Water_Drop[i]->isVisible());
  level2::takeTool(game, 5);
  level2::moveTipTo(game, 5, {300, 650});  // off the face
  EXPECT_FALSE(v->Steam_Particle->isVisible());
  EXPECT_EQ(v->Steam_Sound_On, 0);
  // Six of the seven spots leave the task open, so the sound can be seen stopping off the mask
  // before the last spot ends it.
  for (int i = 1; i <= 6; ++i) level2::moveTipTo(game, 5, level2::kDropSpots[i]);
  EXPECT_TRUE(v->Steam_Particle->isVisible());
  EXPECT_EQ(v->Steam_Sound_On, 1);
  level2::moveTipTo(game, 5, {300, 650});
  EXPECT_EQ(v->Steam_Sound_On, 0) << "off the mask the sound stops";
  level2::moveTipTo(game, 5, level2::kDropSpots[7]);
  EXPECT_EQ(v->Tool_Step, View2::kFinished);
  EXPECT_FALSE(v->Steam_Particle->isVisible());
  EXPECT_EQ(v->Steam_Sound_On, 0);
  EXPECT_EQ(v->Tool_Dummy->getPosition(), screenAt(game, 1000000, 100000));
}

TEST(View2Tools, AfterTheLevelIsFinishedTheTrayDoesNothing) {
  GameHarness game;
  View2* v = level2::enter(game);
  level2::playToTheEnd(game);
  const size_t from = game.mark();
  for (int k = 1; k <= 5; ++k) {
    level2::takeTool(game, k);
    level2::letGo(game);
  }
  EXPECT_EQ(v->Tool_Drag, View2::kDragIdle);
  EXPECT_FALSE(v->Tool_In_Use);
  EXPECT_EQ(countOf(game.lines(from), "sound: tools_picked.mp3"), 0);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(level2::trayTool(*v, k)->getNumberOfRunningActions(), 0u);
}

TEST(View2Tools, EveryTouchEndWritesOneNumberedLayoutLine) {
  GameHarness game;
  level2::enter(game);
  const size_t from = game.mark();
  // A touch end logs its line whether it hits nothing, releases a tool or ends a drag; the moves
  // in between log nothing.
  game.driver().tap({300, 400});
  level2::takeTool(game, 1);
  game.driver().touchMove({500, 500});
  // Coordinates are rounded and padded to three places: 512.4 gives 512, 383.6 gives 384, and 20
  // gets a leading space.
  game.driver().touchUp({512.4f, 383.6f});
  game.driver().drag({10, 10}, {20, 20}, 3);
  EXPECT_EQ(starting(game.lines(from), "log: extrahair"),
            (std::vector<std::string>{"log: extrahair[1]->setPosition(Vec2(SCALE_RATIO_X*300,SCALE_RATIO_Y*400));",
                                      "log: extrahair[2]->setPosition(Vec2(SCALE_RATIO_X*512,SCALE_RATIO_Y*384));",
                                      "log: extrahair[3]->setPosition(Vec2(SCALE_RATIO_X* 20,SCALE_RATIO_Y* 20));"}));
  // Log_Index is the number for the next line: 1 at the start, 4 after three lines.
  EXPECT_EQ(level2::view(game)->Log_Index, 4);
}

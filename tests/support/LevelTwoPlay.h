#pragma once
// Level 2 played only by touches and time, tool by tool, at any window size. Each step leaves
// the level where the next one begins, so a test can stop anywhere on the way.

#include "levels/view2/View2.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"

namespace testing_support::level2 {

using game::View2;

// Design points the level's hit tests are laid out on.
inline constexpr eng::Vec2 kDropSpots[8] = {{},         {582, 559}, {636, 561}, {614, 492},
                                            {563, 475}, {664, 474}, {577, 442}, {627, 426}};
inline constexpr eng::Vec2 kBrowSpots[4] = {{}, {548, 537}, {575, 537}, {639, 531}};
// Where each tool's tip is, from the finger ([0] unused).
inline constexpr eng::Vec2 kTips[6] = {{}, {0, 70}, {20, 130}, {0, 0}, {110, 110}, {0, 90}};
// Where each held tool flies when it is let go.
inline constexpr eng::Vec2 kHomes[6] = {{}, {100, 84}, {267, 111}, {445, 118}, {624, 85}, {913, 88}};

inline View2* enter(GameHarness& game) { return enterLevel<View2>(game, 2); }
inline View2* view(GameHarness& game) { return game.layer<View2>(); }

inline eng::Sprite* trayTool(View2& v, int k) {
  eng::Sprite* const tray[6] = {nullptr, v.Panel_Brush, v.Panel_Shower, v.Panel_Towel, v.Panel_Pluker, v.Panel_Stemer};
  return tray[k];
}
inline eng::Sprite* heldTool(View2& v, int k) {
  eng::Sprite* const held[6] = {nullptr, v.Use_Brush, v.Use_Shower, v.Use_Towel, v.Use_Pluker, v.Use_Stemer};
  return held[k];
}

// The finger down on tray tool k (wherever its hop has it now).
inline void takeTool(GameHarness& game, int k) { game.driver().touchDown(centreOf(*trayTool(*view(game), k))); }

// One move of the held finger so that tool k's tip lies on design point `at`, nudged by
// `nudge` points so that repeated moves are each a move.
inline void moveTipTo(GameHarness& game, int k, eng::Vec2 at, float nudge = 0) {
  game.driver().touchMove(screenAt(game, at.x - kTips[k].x + nudge, at.y - kTips[k].y));
}

// The finger up where it is harmless (on the tray's empty middle), then the flight back.
inline void letGo(GameHarness& game) {
  game.driver().touchUp(screenAt(game, 780, 40));
  game.driver().wait(0.35);
}

// The stamp swept over the face in rows 15 apart, 10 apart along each row: every sample
// point comes within the tip's reach.
inline void sweepBrush(GameHarness& game, float fromY = 410, float toY = 580) {
  for (float y = fromY; y <= toY; y += 15)
    for (float x = 540; x <= 690; x += 10) moveTipTo(game, 1, {x, y});
}

// Step 0 → 1.
inline void brushTheMask(GameHarness& game) {
  takeTool(game, 1);
  sweepBrush(game);
  letGo(game);
}

// Step 1 → 2: the tip over each drop spot in turn (seven of the 255 strokes over the mask),
// then over the mask's upper right, away from every drop, until 255 strokes have washed it
// away. The finger itself stays over the mask, so the shower's sound plays.
inline void washTheMask(GameHarness& game, bool overTheDrops = true) {
  takeTool(game, 2);
  int strokes = 0;
  if (overTheDrops)
    for (int i = 1; i <= 7; ++i, ++strokes) moveTipTo(game, 2, kDropSpots[i]);
  for (; strokes < 255; ++strokes) moveTipTo(game, 2, {690, 590}, float(strokes % 2));
  letGo(game);
}

// Step 2 → 3: the towel over every drop spot.
inline void dryTheDrops(GameHarness& game) {
  takeTool(game, 3);
  for (int i = 1; i <= 7; ++i) moveTipTo(game, 3, kDropSpots[i]);
  letGo(game);
}

// Step 3 → 4.
inline void pluckTheBrows(GameHarness& game) {
  takeTool(game, 4);
  for (int i = 1; i <= 3; ++i) moveTipTo(game, 4, kBrowSpots[i]);
  letGo(game);
}

// Step 4 → 5: the steamer over every drop spot; its flight back finishes the level.
inline void steamTheSpots(GameHarness& game) {
  takeTool(game, 5);
  for (int i = 1; i <= 7; ++i) moveTipTo(game, 5, kDropSpots[i]);
  letGo(game);
}

inline void playToTheEnd(GameHarness& game) {
  brushTheMask(game);
  washTheMask(game);
  dryTheDrops(game);
  pluckTheBrows(game);
  steamTheSpots(game);
}

}  // namespace testing_support::level2

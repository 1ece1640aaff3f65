#pragma once
// Level 1 played only by touches and time, task by task, at any window size. Each step
// leaves the level where the next one begins, so a test can stop anywhere on the way.

#include "levels/view1/View1.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"

namespace testing_support::level1 {

inline constexpr eng::Vec2 kSpotAreas[5] = {{}, {367, 649}, {812, 541}, {483, 75}, {714, 139}};

// Dust spot i's hidden area on the screen.
inline eng::Vec2 spotArea(GameHarness& game, int i) { return screenAt(game, kSpotAreas[i].x, kSpotAreas[i].y); }

// Where the finger goes so that the duster's tip (finger + (-60, 50) design points) lies on
// dust spot i's hidden area.
inline eng::Vec2 fingerOnSpot(GameHarness& game, int i) {
  return screenAt(game, kSpotAreas[i].x + 60, kSpotAreas[i].y - 50);
}

inline game::View1* enter(GameHarness& game) { return enterLevel<game::View1>(game, 1); }

inline void tapTool(GameHarness& game, int i) { tapNode(game, *game.layer<game::View1>()->Side_Tool[i]); }

// Moves the held finger `contacts` times over spot i, wiggling by a point so each is a move.
inline void rub(GameHarness& game, int i, int contacts) {
  const eng::Vec2 at = fingerOnSpot(game, i);
  for (int k = 0; k < contacts; ++k) game.driver().touchMove(at + eng::Vec2(float(k % 2), 0));
}

// Step 0 → 2: tool 1, then the floor book dragged up to the shelf.
inline void placeBook(GameHarness& game) {
  tapTool(game, 1);
  game.driver().drag(screenAt(game, 63, 45), screenAt(game, 70, 424), 12);
}

// Step 2 → 3: the duster taken from the panel and rubbed 26 times over each spot, then the
// flight back.
inline void dustTheRoom(GameHarness& game) {
  game.driver().touchDown(centreOf(*game.layer<game::View1>()->Side_Tool[2]));
  for (int i = 1; i <= 4; ++i) rub(game, i, 26);
  game.driver().touchUp(fingerOnSpot(game, 4));
  game.driver().wait(0.4);
}

// Step 3 → 5: tool 3, rose `rose` (1–4) once the popup has opened, then the giving chain.
inline void giveRose(GameHarness& game, int rose) {
  tapTool(game, 3);
  game.driver().wait(1);
  tapNode(game, *game.layer<game::View1>()->Panel_Rose[rose]);
  game.driver().wait(5);
}

// Step 5 → 6: tool 4 and the 18 s of writing, then the popup's closing.
inline void writeDiary(GameHarness& game) {
  tapTool(game, 4);
  game.driver().wait(0.5 + 18 + 1 + 0.6);
}

// Step 6 → end: tool 5, both decorations, the popup's closing and the panel sliding out.
inline void decorateDiary(GameHarness& game) {
  tapTool(game, 5);
  game.driver().wait(0.6);
  tapNode(game, *game.layer<game::View1>()->D_Btn1);
  tapNode(game, *game.layer<game::View1>()->D_Btn2);
  game.driver().wait(1 + 0.5 + 0.5 + 0.2);
}

inline void playToTheEnd(GameHarness& game, int rose = 3) {
  placeBook(game);
  dustTheRoom(game);
  giveRose(game, rose);
  writeDiary(game);
  decorateDiary(game);
}

}  // namespace testing_support::level1

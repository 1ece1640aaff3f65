#pragma once
// Level 4 played only by touches and time, step by step, at any window size. Each helper
// leaves the level where the next one begins, so a test can stop anywhere on the way.

#include <gtest/gtest.h>

#include "levels/view4/View4.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"

namespace testing_support::level4 {

using game::View4;

// Where each batter tool stands on the table (design points, [tool] 1–8; the mixer once it has
// slid in) and where the finger must go so that the tool's probe lands on the middle of the
// bowl's hidden area (508, 258): that point minus the probe offset.
inline constexpr eng::Vec2 kTableAt[9] = {{},         {751, 317}, {838, 197}, {137, 255}, {261, 180},
                                          {677, 171}, {303, 294}, {933, 264}, {780, 236}};
inline constexpr eng::Vec2 kFingerAtBowl[9] = {{},         {508, 308}, {508, 258}, {508, 258}, {508, 258},
                                               {508, 258}, {508, 328}, {608, 328}, {568, 408}};
// How long each tool takes from its pour to the next step's hint (pour, slide off, arrival).
inline constexpr double kSettle[9] = {0, 3.1, 3.1, 3.1, 2.1, 1.6, 3.1, 4.1, 4.6};

// Design points of the oven's parts once the oven has come in (oven body at (805, 294)).
inline constexpr eng::Vec2 kOvenDoor{808, 259}, kOvenDoorOpen{602, 254}, kOvenKnob{918, 384}, kTinInOven{808, 286};
inline constexpr eng::Vec2 kOvenIcon{776, 531}, kBowlAt{510, 211}, kTinArea{241, 241}, kOvenArea{805, 283},
                           kPlateArea{305, 200}, kTinOnTable{231, 231};

inline View4* enter(GameHarness& game) { return enterLevel<View4>(game, 4); }

inline void tapAt(GameHarness& game, eng::Vec2 design) { game.driver().tap(screenAt(game, design.x, design.y)); }

inline void dragDesign(GameHarness& game, eng::Vec2 from, eng::Vec2 to, int moves = 8) {
  game.driver().drag(screenAt(game, from.x, from.y), screenAt(game, to.x, to.y), moves);
}

// Steps 0 → 8, one tool at a time: the tool from the table to the bowl, then its animations.
inline void useBatterTool(GameHarness& game, int tool) {
  dragDesign(game, kTableAt[tool], kFingerAtBowl[tool]);
  game.driver().wait(kSettle[tool]);
}

inline void makeBatter(GameHarness& game) {
  for (int tool = View4::kFlour; tool <= View4::kMixer; ++tool) useBatterTool(game, tool);
}

// Step 8 → 9: the bowl poured into the tin, and the bowl gone.
inline void pourBatterIntoTin(GameHarness& game) {
  dragDesign(game, kBowlAt, kTinArea);
  game.driver().wait(3.1);
}

// Step 9 → 10: the oven called in, and its arrival.
inline void callOven(GameHarness& game) {
  tapAt(game, kOvenIcon);
  game.driver().wait(0.6);
}

// Whatever the current step asks for (steps 0 to 17), then the wait until the level is idle.
inline void doStep(GameHarness& game) {
  const int step = game.layer<View4>()->Tool_Step;
  switch (step) {
    case 8: pourBatterIntoTin(game); break;
    case 9: callOven(game); break;
    case 10: case 16: tapAt(game, kOvenDoor); break;
    case 11: dragDesign(game, kTinOnTable, kOvenArea); break;
    case 12: tapAt(game, kOvenDoorOpen); break;
    case 13: case 15: tapAt(game, kOvenKnob); break;
    case 14: game.driver().wait(3.1); break;
    case 17:
      dragDesign(game, kTinInOven, kPlateArea);
      game.driver().wait(1.1);  // the oven leaves, the plate moves, the buttons rise
      break;
    default: useBatterTool(game, step + 1); break;
  }
}

// Plays on until `step`; a step that does not move on fails the test instead of looping.
inline void reachStep(GameHarness& game, int step) {
  for (int tries = 0; game.layer<View4>()->Tool_Step < step; ++tries) {
    if (tries == 30) {
      ADD_FAILURE() << "level 4 is stuck at step " << game.layer<View4>()->Tool_Step;
      return;
    }
    doStep(game);
  }
}

// Steps 9 → 15: the oven called and opened, the tin put in, the door shut, 3 s of baking.
inline void bake(GameHarness& game) { reachStep(game, 15); }

// Steps 15 → 18: switched off, opened, the cake onto the plate; the oven leaves and the
// category buttons rise.
inline void plateCake(GameHarness& game) { reachStep(game, 18); }

inline void bakeAndPlate(GameHarness& game) { reachStep(game, 18); }

// Step 18: category 1 candles, 2 creams, 3 toppings; its panel slides in and the lock ends.
inline void openCategory(GameHarness& game, int category) {
  tapNode(game, *game.layer<View4>()->CD_Btn[category]);
  game.driver().wait(0.85);
}

inline void chooseItem(GameHarness& game, int category, int item) {
  View4* v = game.layer<View4>();
  eng::Sprite* const* items = category == 1 ? v->Side_Candel : category == 2 ? v->Side_Cream : v->Side_Flv;
  tapNode(game, *items[item]);
}

inline void decorate(GameHarness& game, int candle, int cream, int topping) {
  openCategory(game, 1);
  chooseItem(game, 1, candle);
  openCategory(game, 2);
  chooseItem(game, 2, cream);
  openCategory(game, 3);
  chooseItem(game, 3, topping);
}

inline void playToTheEnd(GameHarness& game, int candle = 1, int cream = 2, int topping = 3) {
  bakeAndPlate(game);
  decorate(game, candle, cream, topping);
}

}  // namespace testing_support::level4

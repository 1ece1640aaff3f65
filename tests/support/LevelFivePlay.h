#pragma once
// Level 5 played only by touches and time, stage by stage, at any window size. Each step
// leaves the level where the next one begins, so a test can stop anywhere on the way.

#include <initializer_list>

#include "levels/view5/View5.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"

namespace testing_support::level5 {

inline game::View5* view(GameHarness& game) { return game.layer<game::View5>(); }
inline game::View5* enter(GameHarness& game) { return enterLevel<game::View5>(game, 5); }

// Stage 1 → 2: the decor button, then the panel's 0.5 s slide in.
inline void openPanel(GameHarness& game) {
  tapNode(game, *view(game)->Decor_Btn);
  game.driver().wait(0.5);
}

// Drags the decoration list by `by` points of the list (positive: up, showing the lower
// buttons), from inside its window.
inline void scrollList(GameHarness& game, float by) {
  const eng::ScrollView& list = *view(game)->Obj_Scroll;
  const eng::Vec2 from = list.convertToWorldSpace({65, by > 0 ? 110.0f : 260.0f});
  const eng::Vec2 to = list.convertToWorldSpace({65, by > 0 ? 110 + by : 260 + by});
  game.driver().drag(from, to, 10);
}

// The list shows buttons 1 to 3 at its top and 3 to 5 at its bottom (4 is cut off at the top).
inline void tapDecoration(GameHarness& game, int k) {
  const float scrolled = view(game)->Obj_Scroll->getScrolledDistance();
  if (k >= 4 && scrolled == 0) scrollList(game, 150);
  if (k == 1 && scrolled > 0) scrollList(game, -150);
  tapNode(game, *view(game)->Side_Obj[k]);
}

// Stage 2 → 3: the five decorations in `order`, then the ring button's 1 s approach.
inline void decorate(GameHarness& game, std::initializer_list<int> order = {1, 2, 3, 4, 5}) {
  for (int k : order) tapDecoration(game, k);
  game.driver().wait(1.05);
}

// Stage 3 → 4: the ring button, then the popup's opening until the parts answer.
inline void openRingPopup(GameHarness& game) {
  tapNode(game, *view(game)->Ring_Btn);
  game.driver().wait(1);
}

// Drags ring part k from where it lies towards `target` (a node's centre); the part lands on
// its own outline on the way, before the finger is lifted.
inline void dragPiece(GameHarness& game, int k, const eng::Node& target, int moves = 10) {
  game.driver().drag(centreOf(*view(game)->Ring_Piece[k]), centreOf(target), moves);
}

// Drags ring part k towards its outline in ten steps until it lands, then lifts the finger on
// the next frame: the landing is one frame before this returns.
inline void placePiece(GameHarness& game, int k) {
  game::View5* v = view(game);
  const eng::Vec2 from = centreOf(*v->Ring_Piece[k]), to = centreOf(*v->Ring_Slot[k]);
  game.driver().touchDown(from);
  eng::Vec2 at = from;
  for (int step = 1; step <= 10 && !v->Piece_Placed[k]; ++step) {
    at = from + (to - from) * (float(step) / 10);
    game.driver().touchMove(at);
  }
  game.driver().touchUp(at);
}

// The three parts in `order`; the last landing starts the 1 s closing.
inline void assembleRing(GameHarness& game, std::initializer_list<int> order = {1, 2, 3}) {
  for (int k : order) placePiece(game, k);
}

// From the third landing to the end of the proposal: 1 s closing, 2.7 s of proposal.
inline void watchProposal(GameHarness& game) { game.driver().wait(1 + 2.7); }

inline void playToTheEnd(GameHarness& game) {
  openPanel(game);
  decorate(game);
  openRingPopup(game);
  assembleRing(game);
  watchProposal(game);
}

}  // namespace testing_support::level5

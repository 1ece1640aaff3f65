#pragma once
// What tells one level's frame from another's. Each level fills one of these in; the frame
// (LevelLayer) does the rest, so the five levels share one frame instead of five copies.

namespace game {

struct LevelFrameSettings {
  int number = 1;                  // the level, 1–5: its scene "View<number>", rebuilt by Replay
  int panelZ = 0;                  // z of the four settings buttons and of Next or Done
  int moreZ = 16;                  // z of the more-games button
  bool doneButton = false;         // "Done.png" (Done_Btn) instead of "Next.png" (Next_Btn)
  bool goOnLit = false;            // Next or Done answers from the start (opacity 255, not 0)
  int goOnRoute = 1;               // SEL_LVL set by Next or Done
  bool goOnAfterMoreHit = false;   // Next or Done is still tested on a touch that hit more-games
  bool hasCamera = false;          // a camera button stands beside the panel and moves with it
  bool recordOnPanelBuilt = false; // the level counts as completed as soon as its panel is built
};

}  // namespace game

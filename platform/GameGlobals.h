#pragma once
// The game's process-wide state: the globals through which scenes hand each other the routing
// selector, the sound switch, the progress and the player's choices, and the stored keys that
// keep the progress between launches. Plain values, main thread only, never reset while the
// process lives.
//
// They live at the bottom of the game (beside the engine-facing helpers) because every screen
// and level reads them; the application only loads them at start-up.

#include <string>

namespace eng {
class KeyValueStore;
}

extern int MUSIC;              // sound switch: 1 on, 0 off (effects play only while 1)
extern int SEL_LVL;            // router of the next loading screen: 0 menu, 1 selection, 2–6 levels 1–5
extern int Level;              // levels completed in order, 0–5
extern int Current_Level_Int;  // next level to complete, 1–6 (Level + 1 once loaded)
extern const int Current_Level;  // first-launch value of "Get_Current_Level"
extern const int Default_Level;  // first-launch value of "Get_Level"
extern int SEL_DRESS, SEL_EARRING, SEL_NACK, SEL_SHOES;  // level 3 choices, 0 = none
extern int SEL_Candl, SEL_Crem, SEL_Toping;              // level 4 choices, 1–3
extern int SNAP;                                         // photo counter of levels 3 and 5

namespace game {

inline const std::string kKeyRunMoreThanOnce = "isRunMoreThanOnce";
inline const std::string kKeyLevel = "Get_Level";
inline const std::string kKeyCurrentLevel = "Get_Current_Level";

// Puts every global back to its initial value, as at a fresh launch of the process. The game
// never calls it; tests that boot the game twice in one process do.
void resetGlobalsForNewProcess();

// Records that level `n` (1–5) was completed: only when it is the next level in order
// (`Current_Level_Int` == n) are `Level` and `Current_Level_Int` advanced, stored and logged.
void recordCompletedLevel(eng::KeyValueStore& store, int n);

}  // namespace game

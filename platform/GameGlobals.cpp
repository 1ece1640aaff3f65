/*
 * Defines the process-wide variables for sound, routing, progress and choices, and advances the
 * progress one level at a time, writing each step to the store and reading it back into the
 * variable.
 */
#include "platform/GameGlobals.h"

#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"

int MUSIC = 1;
int SEL_LVL = 0;
int Level = 0;
int Current_Level_Int = 0;
const int Current_Level = 1;
const int Default_Level = 0;
int SEL_DRESS = 0, SEL_EARRING = 0, SEL_NACK = 0, SEL_SHOES = 0;
int SEL_Candl = 1, SEL_Crem = 1, SEL_Toping = 1;
int SNAP = 0;

namespace game {

void resetGlobalsForNewProcess() {
  MUSIC = 1;
  SEL_LVL = 0;
  Level = 0;
  Current_Level_Int = 0;
  SEL_DRESS = SEL_EARRING = SEL_NACK = SEL_SHOES = 0;
  SEL_Candl = SEL_Crem = SEL_Toping = 1;
  SNAP = 0;
}

void recordCompletedLevel(eng::KeyValueStore& store, int n) {
  if (Current_Level_Int != n) return;  // finished before, or not the next one in order
  Level = n;
  store.setInteger(kKeyLevel, Level);
  store.flush();
  Level = store.getInteger(kKeyLevel);
  eng::log("%d", Level);

  // With Current_Level_Int at 2, completing level 2 leaves Level at 2 and this at 3, so a repeated
  // call with 2 returns at the check above.
  Current_Level_Int = n + 1;
  store.setInteger(kKeyCurrentLevel, Current_Level_Int);
  store.flush();
  Current_Level_Int = store.getInteger(kKeyCurrentLevel);
  eng::log("Current_Level_Int==================%d", Current_Level_Int);
}

}  // namespace game

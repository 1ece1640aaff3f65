// Level 4 played from the level selection to its Next button, by touches and time only.

#include <gtest/gtest.h>

#include "levels/view4/View4.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelFourPlay.h"

using game::View4;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::starting;
namespace level4 = testing_support::level4;

// Plays level 4 by touches and elapsed time through the level4 helpers, then reads the layer, the
// globals and the harness log to see what each stage left behind. The first test starts at the
// main menu and stops at checkpoints where Tool_Step must read 8, 9, 15 and 18, then follows the
// Next button into View5. The other two enter the level directly and compare the sound lines of a
// whole play, once with sound on and once with MUSIC at 0. A mark taken before a stage cuts the
// log, so earlier lines never enter a comparison.
TEST(View4Play, FromTheSelectionToNextAndOnToLevelFive) {
  GameHarness game;
  game.goToMainMenu();
  Level = 3;  // levels 1 to 3 done: level 4 is the next one in order
  Current_Level_Int = 4;
  game.openLevel(4);
  ASSERT_EQ(game.sceneName(), "View4");
  View4* v = game.layer<View4>();

  level4::makeBatter(game);
  EXPECT_EQ(v->Tool_Step, 8);
  EXPECT_EQ(v->Bowel_Milk->getTexture()->name, "V4_Mix_Anim_10.png");
  level4::pourBatterIntoTin(game);
  EXPECT_EQ(v->Tool_Step, 9);
  level4::bake(game);
  EXPECT_EQ(v->Tool_Step, 15);
  EXPECT_EQ(v->Oven_CB_Lqd->getTexture()->name, "V4_CB_Ck.png");
  level4::plateCake(game);
  EXPECT_EQ(v->Tool_Step, 18);
  EXPECT_TRUE(v->Cake->isVisible());
  // The baseline for the later check of 255: a button lit already at this point would make that
  // check meaningless.
  EXPECT_EQ(v->Next_Btn->getOpacity(), 0);

  const size_t beforeEnd = game.mark();
  // Candle 2, cream 3 and topping 1 are three different numbers, so a choice stored under the
  // wrong category shows in the globals and in the textures.
  level4::decorate(game, 2, 3, 1);
  EXPECT_EQ(SEL_Candl, 2);
  EXPECT_EQ(SEL_Crem, 3);
  EXPECT_EQ(SEL_Toping, 1);
  EXPECT_EQ(v->Cake_Candle->getTexture()->name, "V4_Use_Candal_2.png");
  EXPECT_EQ(v->Cake_Cream->getTexture()->name, "V4_Use_Cream_3.png");
  EXPECT_EQ(v->Cake_Topping->getTexture()->name, "V4_Use_Flv_1.png");
  EXPECT_EQ(Level, 4);
  EXPECT_EQ(Current_Level_Int, 5);
  // The whole list is compared, so a further write, a missing one or the two in reverse order
  // fails.
  EXPECT_EQ(starting(game.lines(beforeEnd), "store:"),
            (std::vector<std::string>{"store: Get_Level=4", "store: Get_Current_Level=5"}));
  // Reads the value back from the store, since the log line alone would not prove that it was
  // kept.
  EXPECT_EQ(game.engine().store().getInteger(game::kKeyLevel), 4);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);

  const size_t beforeNext = game.mark();
  game.driver().tap({981, 537});
  // SEL_LVL is not the level number: 6 is what leads to View5 here.
  EXPECT_EQ(SEL_LVL, 6);
  const auto lines = game.lines(beforeNext);
  // The effects stop before anything else that the tap logs, the ad included.
  EXPECT_EQ(lines.front(), "sound: stopAll");
  EXPECT_EQ(countOf(lines, "host: showFullScreenAd"), 1);
  EXPECT_TRUE(game.waitForScene("View5", 12));
}

TEST(View4Play, TheSoundsOfAWholePlayComeInTheirOrder) {
  GameHarness game;
  level4::enter(game);
  const size_t from = game.mark();
  level4::playToTheEnd(game);
  const std::string take = "sound: drops-bottle 2.mp3", stopAll = "sound: stopAll";
  // A looping sound is followed by its stopAll, while the egg and the trays have one-shot sounds
  // and no stop. The order counts as much as the names.
  EXPECT_EQ(starting(game.lines(from), "sound: "),
            (std::vector<std::string>{
                take, "sound: Flour pouring and sugar pouring.mp3 loop", stopAll,  //
                take, "sound: add_powder.mp3 loop", stopAll,                       //
                take, "sound: Salt shaker.mp3 loop", stopAll,                      //
                take, "sound: shampoo-sponge-rub.mp3 loop", stopAll,               // the butter
                take, "sound: tool_back_to_place.mp3", "sound: egg_break.mp3",     //
                take, "sound: Milk and choclate pour.mp3 loop", stopAll,           //
                take, "sound: Milk and choclate pour.mp3 loop", stopAll, stopAll,  // the water, the mixer called
                take, "sound: Meat grinder.mp3 loop", stopAll,                     //
                take, "sound: smear_cream.mp3 loop", stopAll,                      // the batter into the tin
                "sound: bulb-dragged.mp3", "sound: ovenDoorOpen.mp3",              //
                take, "sound: tool_back_to_place.mp3",                             // the tin in
                "sound: ovenDoorOpen.mp3", "sound: onButton.mp3", "sound: offButton.mp3", "sound: ovenDoorOpen.mp3",
                take, "sound: tool_back_to_place.mp3",  // the cake on the plate
                "sound: item_selection_3.mp3", "sound: Candel.mp3", "sound: item_selection_3.mp3", "sound: Cream.mp3",
                "sound: item_selection_3.mp3", "sound: Choping.mp3"}));
}

TEST(View4Play, WithSoundOffNothingPlaysButTheEffectsAreStillStopped) {
  GameHarness game;
  View4* v = level4::enter(game);
  // Set after entering, so the setting covers the play and not the way into the level.
  MUSIC = 0;
  const size_t from = game.mark();
  level4::playToTheEnd(game);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);
  const auto sounds = starting(game.lines(from), "sound: ");
  // The expected list takes its length from the result, so this passes for any number of stops,
  // even none. The next check pins the number.
  EXPECT_EQ(sounds, std::vector<std::string>(sounds.size(), "sound: stopAll"));
  // Counted from the list with sound on: flour, baking, sugar, butter and milk give 5, the water
  // 2, the mixer 1 and the batter 1, which makes 9. The egg loops nothing and adds none.
  EXPECT_EQ(sounds.size(), 9u) << "five pours, the water twice, the mixer, the batter into the tin";
}

// Level 4's decoration: the category buttons and their panels, the lock after a category tap,
// every item on the cake and in its global, and the completion.

#include <gtest/gtest.h>

#include "levels/view4/View4.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelFourPlay.h"

using game::View4;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::screenAt;
using testing_support::starting;
using testing_support::tapNode;
using testing_support::withoutLayoutLog;
namespace level4 = testing_support::level4;

namespace {

// A sprite without a texture gives the empty string, so a comparison with a picture name fails as
// an ordinary expectation instead of dereferencing null.
std::string picture(const eng::Sprite& s) { return s.getTexture() ? s.getTexture()->name : ""; }

float panelX(const View4& v, int c) { return v.Side_Panel[c]->getPosition().x; }

// Plays from the level's start through baking and plating, because the category buttons stay below
// the screen until the cake is on the plate.
View4* decorating(GameHarness& game) {
  View4* v = level4::enter(game);
  level4::bakeAndPlate(game);
  return v;
}

}  // namespace

TEST(View4Decoration, BeforeTheCakeIsPlatedTheButtonsWaitBelowTheScreen) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::reachStep(game, 17);
  const size_t from = game.mark();
  // These are the places where the three buttons come to rest after plating. At step 17 the baked
  // cake is still in the oven, so tapping there must log nothing and open no panel.
  for (eng::Vec2 p : {eng::Vec2{330, 65}, eng::Vec2{515, 65}, eng::Vec2{704, 65}}) level4::tapAt(game, p);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_EQ(v->Panel_No, 0);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(v->CD_Btn[c]->getPosition().y, -100);
}

TEST(View4Decoration, ACategorySlidesItsPanelInAndTheOthersOutAndLocksForPointEightSeconds) {
  GameHarness game;
  View4* v = decorating(game);
  size_t from = game.mark();
  tapNode(game, *v->CD_Btn[2]);
  EXPECT_EQ(v->Panel_No, 2);
  EXPECT_TRUE(v->Panel_Lock);
  EXPECT_EQ(v->CD_Btn[2]->getNumberOfRunningActions(), 1u) << "the button's squeeze";
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{"sound: item_selection_3.mp3"});
  // At 0.6 s the slide has ended but the lock has not. The two taps that follow fall into that
  // gap, which shows that the lock outlasts the movement.
  game.driver().wait(0.6);
  EXPECT_EQ(v->Side_Panel[2]->getPosition(), eng::Vec2(72, 244));
  EXPECT_EQ(panelX(*v, 1), -200);
  EXPECT_EQ(panelX(*v, 3), -200);

  from = game.mark();
  tapNode(game, *v->CD_Btn[1]);  // still locked: neither buttons nor items answer
  tapNode(game, *v->Side_Cream[1]);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_EQ(v->Panel_No, 2);
  EXPECT_FALSE(v->Cream_Chosen);

  // 0.6 s plus 0.2 s reaches the 0.8 s of the lock, after which the same button that was ignored
  // above must answer.
  game.driver().wait(0.2);
  EXPECT_FALSE(v->Panel_Lock);
  tapNode(game, *v->CD_Btn[1]);
  game.driver().wait(0.6);
  EXPECT_EQ(panelX(*v, 1), 72);
  EXPECT_EQ(panelX(*v, 2), -200) << "the cream panel has gone again";
  EXPECT_EQ(panelX(*v, 3), -200);
}

TEST(View4Decoration, TappingTheCategoryThatIsInChangesNothingButLocksAgain) {
  GameHarness game;
  View4* v = decorating(game);
  level4::openCategory(game, 3);
  const size_t from = game.mark();
  tapNode(game, *v->CD_Btn[3]);
  EXPECT_TRUE(v->Panel_Lock);
  EXPECT_EQ(countOf(game.lines(from), "sound: item_selection_3.mp3"), 1);
  // The panel is sampled every 0.1 s because a panel that slid out and came back would also stand
  // at 72 at the end. The loop also uses up 0.6 s of the lock, so the first item tap below is
  // still refused.
  for (int k = 0; k < 6; ++k) {
    game.driver().wait(0.1);
    EXPECT_EQ(panelX(*v, 3), 72);
    EXPECT_EQ(panelX(*v, 1), -200);
  }
  tapNode(game, *v->Side_Flv[2]);
  EXPECT_FALSE(v->Topping_Chosen) << "locked for 0.8 s";
  game.driver().wait(0.2);
  tapNode(game, *v->Side_Flv[2]);
  EXPECT_TRUE(v->Topping_Chosen);
}

// The three panels share one place, so where a candle of the panel that is in lies, the cream
// of the same row lies too, beyond the left edge; only the panel that is in can be reached.
TEST(View4Decoration, OnlyThePanelThatIsInAnswers) {
  GameHarness game;
  View4* v = decorating(game);
  level4::openCategory(game, 1);
  // The panel's centre is at y 244 and half its height is 185, so its lower edge is at 59. The row
  // lies 304 above that edge, which gives 363.
  const eng::Vec2 creamOnePlace = screenAt(game, 75, 244 - 185 + 304);  // panel in at (72, 244), 370 high
  game.driver().tap(creamOnePlace);
  EXPECT_TRUE(v->Candle_Chosen) << "the candle under the finger";
  EXPECT_FALSE(v->Cream_Chosen);
  EXPECT_EQ(SEL_Crem, 1);
}

namespace {

// One row per category. The pointers to members let a single test body read whichever cake sprite
// and chosen flag of View4 belong to the category, while the selection global is reached by its
// plain address. The picture format takes the item number.
struct ItemCase {
  int category;
  const char* sound;
  eng::Sprite* View4::*decoration;
  const char* pictureFormat;
  int* global;
  bool View4::*chosen;
};

class View4Items : public ::testing::TestWithParam<ItemCase> {};

}  // namespace

TEST_P(View4Items, EachItemGoesOnTheCakeAndIntoItsGlobalReplacingTheLastChoice) {
  const ItemCase c = GetParam();
  GameHarness game;
  View4* v = decorating(game);
  level4::openCategory(game, c.category);
  // Coming back to 2 after 3 shows that a choice replaces the last one downwards as well as
  // upwards, and that an item used before can be chosen again.
  for (int item : {1, 2, 3, 2}) {
    const size_t from = game.mark();
    level4::chooseItem(game, c.category, item);
    EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{std::string("sound: ") + c.sound});
    // The longest name, such as V4_Use_Candal_3.png, takes 19 characters and the terminator, so 40
    // bytes leave room.
    char expected[40];
    std::snprintf(expected, sizeof expected, c.pictureFormat, item);
    EXPECT_EQ(picture(*(v->*c.decoration)), expected);
    EXPECT_EQ(*c.global, item);
    EXPECT_TRUE(v->*c.chosen);
    // Without this wait the scale check after the loop would catch item 2, the last one chosen, in
    // the middle of its squeeze.
    game.driver().wait(0.3);  // the item's squeeze
  }
  // The item number is used directly as the index, so items[2] is the item that the loop chose
  // last.
  eng::Sprite* const* items = c.category == 1 ? v->Side_Candel : c.category == 2 ? v->Side_Cream : v->Side_Flv;
  EXPECT_EQ(items[2]->getScaleX(), 1) << "back to the panel's scale after the squeeze";
  EXPECT_EQ(v->Next_Btn->getOpacity(), 0) << "one category is not enough";
}

// The generator turns the category into a test name such as Category2. GoogleTest needs these
// names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Categories, View4Items,
    ::testing::Values(ItemCase{1, "Candel.mp3", &View4::Cake_Candle, "V4_Use_Candal_%d.png", &SEL_Candl,
                               &View4::Candle_Chosen},
                      ItemCase{2, "Cream.mp3", &View4::Cake_Cream, "V4_Use_Cream_%d.png", &SEL_Crem,
                               &View4::Cream_Chosen},
                      ItemCase{3, "Choping.mp3", &View4::Cake_Topping, "V4_Use_Flv_%d.png", &SEL_Toping,
                               &View4::Topping_Chosen}),
    [](const auto& info) { return "Category" + std::to_string(info.param.category); });

// --- completion -------------------------------------------------------------------------

namespace {

// A row records progress only when the level played is the next one to be finished, which is 4
// here.
struct CompletionCase {
  int currentLevel;  // Current_Level_Int when the level is played
  bool records;
};

class View4Completion : public ::testing::TestWithParam<CompletionCase> {};

}  // namespace

TEST_P(View4Completion, TheThirdCategoryFinishesTheLevelAndEveryLaterChoiceFinishesItAgain) {
  const CompletionCase c = GetParam();
  GameHarness game;
  game.goToMainMenu();
  // Both globals are set after the menu is reached and before decorating() enters the level, so
  // that the level is played with them. For the row with 4, Level becomes 3.
  Current_Level_Int = c.currentLevel;
  Level = c.currentLevel - 1;
  View4* v = decorating(game);

  size_t from = game.mark();
  // The categories are taken in the order 3, 1, 2, so completion has to depend on the three
  // choices and not on going through the buttons from left to right.
  level4::openCategory(game, 3);
  level4::chooseItem(game, 3, 2);
  level4::openCategory(game, 1);
  level4::chooseItem(game, 1, 3);
  // Two categories are chosen by now, and the button must still be fully transparent. The third
  // choice brings it to 255.
  EXPECT_EQ(v->Next_Btn->getOpacity(), 0);
  level4::openCategory(game, 2);
  level4::chooseItem(game, 2, 1);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);
  // The vectors compare in order, so the finished level must be stored before the new current
  // level. In the rows 5, 1 and 6 nothing may be stored and Current_Level_Int keeps its value.
  const std::vector<std::string> written = {"store: Get_Level=4", "store: Get_Current_Level=5"};
  EXPECT_EQ(starting(game.lines(from), "store:"), c.records ? written : std::vector<std::string>{});
  EXPECT_EQ(Current_Level_Int, c.records ? 5 : c.currentLevel);
  if (c.records) {
    EXPECT_EQ(countOf(game.lines(from), "log: 4"), 1);
    EXPECT_EQ(countOf(game.lines(from), "log: Current_Level_Int==================5"), 1);
  }

  // Choosing again runs into a level that is already complete. In the row that recorded,
  // Current_Level_Int has moved from 4 to 5, so this second finish must not write to the store.
  from = game.mark();
  level4::chooseItem(game, 2, 3);  // the cream panel is still in
  EXPECT_TRUE(v->Cream_Chosen && v->Candle_Chosen && v->Topping_Chosen) << "nothing is undone";
  EXPECT_EQ(SEL_Crem, 3);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);
  EXPECT_EQ(starting(game.lines(from), "store:"), std::vector<std::string>{}) << "the level is no longer the next";
}

// Besides 4 itself, the rows cover the value just after it, one further on, and one from before
// level 4.
INSTANTIATE_TEST_SUITE_P(Progress, View4Completion,
                         ::testing::Values(CompletionCase{4, true}, CompletionCase{5, false}, CompletionCase{1, false},
                                           CompletionCase{6, false}),
                         [](const auto& info) { return "Next" + std::to_string(info.param.currentLevel); });

TEST(View4Decoration, ReplayKeepsTheChoicesButStartsTheCakeAgain) {
  GameHarness game;
  View4* v = level4::enter(game);
  level4::playToTheEnd(game, 3, 3, 2);
  ASSERT_EQ(v->Next_Btn->getOpacity(), 255);
  game.driver().tap({42, 629});  // the settings panel, then Replay
  game.driver().wait(0.5);
  game.driver().tap({108, 629});
  ASSERT_TRUE(game.waitForScene("View4", 1));
  // The checks below read the new layer. The old pointer serves only as an address to compare with
  // and is not dereferenced after the replay.
  View4* again = game.layer<View4>();
  EXPECT_NE(again, v);
  EXPECT_EQ(again->Tool_Step, 0);
  EXPECT_EQ(again->Next_Btn->getOpacity(), 0);
  EXPECT_EQ(again->Cake_Candle->getTexture(), nullptr);
  // The selections live in globals outside the layer, so they outlast it, while the step, the
  // button and the cake's sprites start afresh.
  EXPECT_EQ(SEL_Candl, 3);
  EXPECT_EQ(SEL_Crem, 3);
  EXPECT_EQ(SEL_Toping, 2);
}

// Level 3's menu: the toggle that fans out the four categories, their locks, and the wardrobe
// panels the categories slide in and out.

#include <gtest/gtest.h>

#include "platform/GameGlobals.h"
#include "support/LevelThreePlay.h"

using game::View3;
using testing_support::GameHarness;
using testing_support::screenAt;
using testing_support::tapNode;
using testing_support::withoutLayoutLog;
namespace level3 = testing_support::level3;

namespace {
using Lines = std::vector<std::string>;

float panelX(GameHarness& game, int p) { return level3::view(game)->Side_Panel[p]->getPosition().x; }

// Which panels are in (x 58), as a string of four flags, e.g. "-+--".
std::string panelsIn(GameHarness& game) {
  std::string out;
  for (int p = 1; p <= 4; ++p) out += panelX(game, p) == 58 ? '+' : panelX(game, p) == -200 ? '-' : '?';
  return out;
}
}  // namespace

// The toggle's wobble shrinks it, uncovering the edges of the folded categories under it.
TEST(View3Menu, BeforeTheFirstToggleTheFoldedCategoriesDoNotAnswer) {
  GameHarness game;
  View3* v = level3::enter(game);
  for (int f = 0; f < 200 && v->Main_Btn[0]->getScaleX() > 0.85f; ++f) game.driver().frames(1);
  ASSERT_LE(v->Main_Btn[0]->getScaleX(), 0.85f);
  const size_t from = game.mark();
  game.driver().tap(screenAt(game, 930 + 40, 74));  // inside the 84-wide categories, outside the squeezed toggle
  game.driver().wait(1.2);
  EXPECT_FALSE(v->Main_Open);
  EXPECT_EQ(v->Panel_No, 0);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), Lines{});

  game.driver().tap(screenAt(game, 930, 74));  // the toggle itself: only the toggle answers
  EXPECT_TRUE(v->Main_Open);
  EXPECT_EQ(v->Panel_No, 0);
}

TEST(View3Menu, TheToggleFansOutAndFoldsWithALockOfPointEightSeconds) {
  GameHarness game;
  View3* v = level3::enter(game);
  const size_t from = game.mark();
  game.driver().tap(screenAt(game, 930, 74));
  EXPECT_TRUE(v->Main_Open);
  EXPECT_TRUE(v->Main_Lock);
  game.driver().wait(0.5);
  const float fanned[5] = {74, 170, 261, 355, 449};
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(v->Main_Btn[i]->getPosition(), eng::Vec2(930, fanned[i])) << i;

  // Within the 0.8 s neither the toggle nor a category answers, though the buttons are out.
  tapNode(game, *v->Main_Btn[0]);
  tapNode(game, *v->Main_Btn[2]);
  EXPECT_TRUE(v->Main_Open);
  EXPECT_EQ(v->Panel_No, 0);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), Lines{"sound: item-dragged.mp3"});

  game.driver().wait(0.3);
  EXPECT_FALSE(v->Main_Lock);
  tapNode(game, *v->Main_Btn[0]);
  EXPECT_FALSE(v->Main_Open);
  game.driver().wait(0.5);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(v->Main_Btn[i]->getPosition(), eng::Vec2(930, 74)) << "folded " << i;
}

struct CategoryCase {
  int category;
  const char* in;  // the panels in afterwards
};

class View3CategoryChoice : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(View3CategoryChoice, SlidesItsPanelInAndTheOthersOut) {
  const CategoryCase c = GetParam();
  GameHarness game;
  View3* v = level3::enter(game);
  level3::toggleMenu(game);
  const size_t from = game.mark();
  tapNode(game, *v->Main_Btn[c.category]);
  EXPECT_EQ(v->Panel_No, c.category);
  EXPECT_TRUE(v->Panel_Lock);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), (Lines{"sound: button.mp3", "sound: 1_menu_item_click.mp3"}));
  game.driver().wait(0.6);
  EXPECT_EQ(panelsIn(game), c.in);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(v->Side_Panel[p]->getPosition().y, 225) << "y never changes";
}

INSTANTIATE_TEST_SUITE_P(Categories, View3CategoryChoice,
                         ::testing::Values(CategoryCase{1, "+---"}, CategoryCase{2, "-+--"}, CategoryCase{3, "--+-"},
                                           CategoryCase{4, "---+"}),
                         [](const auto& info) { return "Category" + std::to_string(info.param.category); });

TEST(View3Menu, ASecondCategoryWithinOneSecondIsIgnoredAndOneAfterItSwapsThePanels) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::toggleMenu(game);
  tapNode(game, *v->Main_Btn[1]);
  game.driver().wait(0.9);
  tapNode(game, *v->Main_Btn[3]);
  EXPECT_EQ(v->Panel_No, 1);
  game.driver().wait(0.1);
  EXPECT_FALSE(v->Panel_Lock);
  tapNode(game, *v->Main_Btn[3]);
  EXPECT_EQ(v->Panel_No, 3);
  game.driver().wait(0.6);
  EXPECT_EQ(panelsIn(game), "--+-");
}

TEST(View3Menu, FoldingTheMenuLeavesThePanelIn) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::toggleMenu(game);
  level3::chooseCategory(game, View3::kShoes);
  level3::toggleMenu(game);
  EXPECT_FALSE(v->Main_Open);
  EXPECT_EQ(panelsIn(game), "---+");
  EXPECT_EQ(v->Panel_No, View3::kShoes);
}

// Every slide-out ends by putting the dress list back at its top, even when the dress panel
// was not involved; the other lists keep where they were scrolled to.
TEST(View3Menu, TheSameCategoryAgainKeepsItsPanelAndOnlyTheDressListJumpsToItsTop) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::toggleMenu(game);
  level3::chooseCategory(game, View3::kEarrings);
  level3::scrollList(game, View3::kEarrings, 200);
  const float earringsScrolled = v->Earring_Scroll->getScrolledDistance();
  EXPECT_GT(earringsScrolled, 150);
  v->Dress_Scroll->getInnerContainer()->setPositionY(v->Dress_Scroll->getInnerContainer()->getPosition().y + 120);
  ASSERT_EQ(v->Dress_Scroll->getScrolledDistance(), 120);

  level3::chooseCategory(game, View3::kEarrings);
  EXPECT_EQ(panelsIn(game), "-+--");
  EXPECT_EQ(v->Dress_Scroll->getScrolledDistance(), 0);
  EXPECT_EQ(v->Earring_Scroll->getScrolledDistance(), earringsScrolled);
}

TEST(View3Menu, WithSoundOffTheMenuAndCategoriesAreSilent) {
  GameHarness game;
  View3* v = level3::enter(game);
  MUSIC = 0;
  const size_t from = game.mark();
  level3::toggleMenu(game);
  level3::chooseCategory(game, View3::kNecklace);
  EXPECT_EQ(v->Panel_No, View3::kNecklace);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), Lines{});
}

// Level 3's wardrobe lists: what each tap puts on the girl, the choice handed on to level 5,
// the particles and sounds, and the presses that choose nothing.

#include <gtest/gtest.h>

#include "engine/scene/ParticleSystem.h"
#include "platform/GameGlobals.h"
#include "support/LevelThreePlay.h"

using game::View3;
using testing_support::GameHarness;
using testing_support::centreOf;
using testing_support::withoutLayoutLog;
namespace level3 = testing_support::level3;

namespace {
using Lines = std::vector<std::string>;

const char* const kSlotPattern[5] = {nullptr, "dress%d", "earing%d", "necklace%d", "shoe%d"};
int* const kGlobal[5] = {nullptr, &SEL_DRESS, &SEL_EARRING, &SEL_NACK, &SEL_SHOES};

// What the girl wears: every slot of the four lists and the default dress, as "slot=attachment"
// for the slots that show something.
std::vector<std::string> outfit(const View3& v) {
  std::vector<std::string> on;
  if (!v.Girl->attachmentOf("dressD").empty()) on.push_back("dressD=" + v.Girl->attachmentOf("dressD"));
  for (int c = 1; c <= 4; ++c)
    for (int n = 1; n <= 8; ++n) {
      const std::string slot = eng::formatString(kSlotPattern[c], n);
      if (!v.Girl->attachmentOf(slot).empty()) on.push_back(slot + "=" + v.Girl->attachmentOf(slot));
    }
  return on;
}

// The particle effects of the layer, as their design positions.
std::vector<eng::Vec2> effects(const View3& v) {
  std::vector<eng::Vec2> at;
  for (const eng::Node* n : v.getChildren())
    if (dynamic_cast<const eng::ParticleSystem*>(n)) at.push_back(n->getPosition());
  return at;
}
}  // namespace

struct ItemCase {
  int category, item;
  std::vector<std::string> outfit;  // after item 8 of the category, then `item`
  std::vector<eng::Vec2> effects;
  const char* sound;
};

class View3Wearing : public ::testing::TestWithParam<ItemCase> {};

TEST_P(View3Wearing, AnItemReplacesTheCategorysLastOneWithParticlesAndItsSound) {
  const ItemCase c = GetParam();
  GameHarness game;
  View3* v = level3::enter(game);
  level3::dress(game, c.category, 8);
  game.driver().wait(2.5);  // the first item's particles are gone
  const size_t from = game.mark();
  level3::tapItem(game, c.category, c.item);
  EXPECT_EQ(outfit(*v), c.outfit);
  EXPECT_EQ(*kGlobal[c.category], c.item);
  EXPECT_EQ(effects(*v), c.effects);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), Lines{std::string("sound: ") + c.sound});
  for (int k = 1; k <= 4; ++k) {
    if (k != c.category) {
      EXPECT_EQ(*kGlobal[k], 0) << "category " << k << " untouched";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Categories, View3Wearing,
    ::testing::Values(ItemCase{1, 2, {"dress2=dress2"}, {{504, 415}}, "star-particles-2.mp3"},
                      ItemCase{2, 5, {"dressD=dressD", "earing5=earing5"}, {{544, 564}, {467, 567}}, "star-particles-3.mp3"},
                      ItemCase{3, 7, {"dressD=dressD", "necklace7=necklace7"}, {{506, 510}}, "star-particles-3.mp3"},
                      ItemCase{4, 1, {"dressD=dressD", "shoe1=shoe1"}, {{514, 73}}, "1 6.mp3"},
                      ItemCase{4, 8, {"dressD=dressD", "shoe8=shoe8"}, {{514, 73}}, "1 6.mp3"}),
    [](const auto& info) { return "Category" + std::to_string(info.param.category) + "Item" + std::to_string(info.param.item); });

struct NoneCase {
  int category;
  std::vector<std::string> outfit;  // after item 3 of the category and one of another, then none
};

class View3TakingOff : public ::testing::TestWithParam<NoneCase> {};

TEST_P(View3TakingOff, NoneClearsTheCategoryQuietlyAndLeavesTheOthers) {
  const NoneCase c = GetParam();
  GameHarness game;
  View3* v = level3::enter(game);
  const int other = c.category == View3::kNecklace ? View3::kShoes : View3::kNecklace;
  level3::dress(game, other, 4);
  level3::dress(game, c.category, 3);
  game.driver().wait(2.5);
  const size_t from = game.mark();
  level3::tapItem(game, c.category, 0);
  EXPECT_EQ(outfit(*v), c.outfit);
  EXPECT_EQ(*kGlobal[c.category], 0);
  EXPECT_EQ(*kGlobal[other], 4);
  EXPECT_EQ(effects(*v), std::vector<eng::Vec2>{});
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Categories, View3TakingOff,
                         ::testing::Values(NoneCase{1, {"dressD=dressD", "necklace4=necklace4"}},
                                           NoneCase{2, {"dressD=dressD", "necklace4=necklace4"}},
                                           NoneCase{3, {"dressD=dressD", "shoe4=shoe4"}},
                                           NoneCase{4, {"dressD=dressD", "necklace4=necklace4"}}),
                         [](const auto& info) { return "Category" + std::to_string(info.param.category); });

TEST(View3Wardrobe, NoneOnTheDefaultDressChangesNothing) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::dress(game, View3::kDress, 0);
  EXPECT_EQ(outfit(*v), Lines{"dressD=dressD"});
  EXPECT_EQ(SEL_DRESS, 0);
  EXPECT_EQ(effects(*v), std::vector<eng::Vec2>{});
}

TEST(View3Wardrobe, TheItemAlreadyOnSparklesAndSoundsAgainAndStaysOn) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::dress(game, View3::kEarrings, 2);
  game.driver().wait(2.5);
  const size_t from = game.mark();
  level3::tapItem(game, View3::kEarrings, 2);
  EXPECT_EQ(outfit(*v), (Lines{"dressD=dressD", "earing2=earing2"}));
  EXPECT_EQ(effects(*v).size(), 2u);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), Lines{"sound: star-particles-3.mp3"});
}

// A press counts only when it is released on its button: one dragged off sideways is cancelled,
// and so is one the list takes over for scrolling, wherever the finger ends.
TEST(View3Wardrobe, PressesDraggedAwayOrIntoAScrollChooseNothing) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::toggleMenu(game);
  level3::chooseCategory(game, View3::kDress);
  const eng::Vec2 one = centreOf(*v->Dress_Btn[1]);

  game.driver().drag(one, one + eng::Vec2(200, 0), 4);
  EXPECT_EQ(SEL_DRESS, 0);
  EXPECT_EQ(v->Dress_Scroll->getScrolledDistance(), 0) << "sideways does not scroll a vertical list";

  game.driver().drag(one, one + eng::Vec2(0, 100), 10);
  EXPECT_EQ(SEL_DRESS, 0);
  EXPECT_GT(v->Dress_Scroll->getScrolledDistance(), 80);
  EXPECT_EQ(outfit(*v), Lines{"dressD=dressD"});
  EXPECT_EQ(effects(*v), std::vector<eng::Vec2>{});
}

TEST(View3Wardrobe, WithSoundOffItemsAreStillWornWithTheirParticles) {
  GameHarness game;
  View3* v = level3::enter(game);
  MUSIC = 0;
  const size_t from = game.mark();
  level3::dress(game, View3::kShoes, 6);
  EXPECT_EQ(SEL_SHOES, 6);
  EXPECT_EQ(effects(*v).size(), 1u);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), Lines{});
}

// The choices outlive the scene for level 5, but a new level 3 does not read them.
TEST(View3Wardrobe, ReplayStartsInTheDefaultOutfitWhileTheChoicesStay) {
  GameHarness game;
  level3::enter(game);
  level3::dress(game, View3::kDress, 4);
  level3::dress(game, View3::kEarrings, 1);
  level3::dress(game, View3::kNecklace, 6);
  level3::dress(game, View3::kShoes, 8);
  game.driver().tap({42, 629});
  game.driver().wait(0.5);
  game.driver().tap({108, 629});
  ASSERT_TRUE(game.waitForScene("View3", 2));
  View3* again = level3::view(game);
  EXPECT_EQ(outfit(*again), Lines{"dressD=dressD"});
  EXPECT_EQ((std::vector<int>{SEL_DRESS, SEL_EARRING, SEL_NACK, SEL_SHOES}), (std::vector<int>{4, 1, 6, 8}));
}

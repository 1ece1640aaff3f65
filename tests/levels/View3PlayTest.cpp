// Level 3 played from the level selection to Next, by touches and time only: dressed from all
// four lists, photographed, shared, and on to level 4 with the outfit kept for level 5.

#include <gtest/gtest.h>

#include "platform/GameGlobals.h"
#include "platform/HostBridge.h"
#include "support/LevelThreePlay.h"

using game::View3;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::starting;
using testing_support::tapNode;
namespace level3 = testing_support::level3;

TEST(View3Play, FromTheSelectionThroughTheWardrobeAndAPhotoToLevelFour) {
  GameHarness game;
  Level = 2;  // levels 1 and 2 finished: level 3 is open and the next to complete
  Current_Level_Int = 3;
  const size_t entering = game.mark();
  game.openLevel(3);
  ASSERT_EQ(game.sceneName(), "View3");
  View3* v = level3::view(game);
  EXPECT_EQ(starting(game.lines(entering), "store:"),
            (std::vector<std::string>{"store: Get_Level=3", "store: Get_Current_Level=4"}));
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255);

  level3::dress(game, View3::kDress, 6);
  level3::dress(game, View3::kEarrings, 2);
  level3::dress(game, View3::kNecklace, 8);
  level3::dress(game, View3::kShoes, 3);
  EXPECT_EQ((std::vector<int>{SEL_DRESS, SEL_EARRING, SEL_NACK, SEL_SHOES}), (std::vector<int>{6, 2, 8, 3}));
  EXPECT_EQ(v->Girl->attachmentOf("dress6"), "dress6");
  EXPECT_EQ(v->Girl->attachmentOf("dressD"), "");

  const size_t photo = game.mark();
  level3::takePhoto(game);
  EXPECT_EQ(SNAP, 1);
  EXPECT_EQ(level3::savedPhoto(game, 1).width, 1024);
  tapNode(game, *v->photo.Share_Btn);
  EXPECT_EQ(countOf(game.lines(photo), std::string("host: share \"Tarnwick\" \"") + game::kStorePageLink + "\" \"\" \"\" \"\""), 1);
  level3::closePhoto(game);
  EXPECT_EQ(v->Camera_Btn->getOpacity(), 255);

  const size_t next = game.mark();
  game.driver().tap({981, 537});
  EXPECT_EQ(SEL_LVL, 5);
  EXPECT_EQ(countOf(game.lines(next), "host: showFullScreenAd"), 1);
  EXPECT_EQ(countOf(game.lines(next), "scene: LoadingScreen"), 1);
  EXPECT_TRUE(game.waitForScene("View4", 12));
  EXPECT_EQ((std::vector<int>{SEL_DRESS, SEL_EARRING, SEL_NACK, SEL_SHOES}), (std::vector<int>{6, 2, 8, 3}));
  EXPECT_EQ(starting(game.lines(entering), "store:").size(), 2u) << "nothing more recorded";
}

// The same play at a window of another aspect: every touch lands through the ratios.
TEST(View3Play, AtAWideWindowTheWardrobeAndTheCameraAnswerWhereTheyAreDrawn) {
  GameHarness game("", {1280, 720});
  View3* v = level3::enter(game);
  level3::dress(game, View3::kEarrings, 7);
  level3::dress(game, View3::kDress, 0);
  EXPECT_EQ(SEL_EARRING, 7);
  EXPECT_EQ(v->Side_Panel[2]->getPosition().x, -200 * 1.25f);
  EXPECT_EQ(v->Side_Panel[1]->getPosition().x, 58 * 1.25f);
  level3::takePhoto(game);
  const eng::Image saved = level3::savedPhoto(game, 1);
  EXPECT_EQ(saved.width, 1280);
  EXPECT_EQ(saved.height, 720);
  level3::closePhoto(game);
  EXPECT_EQ(v->photo.Photo->getPosition(), eng::Vec2(1500 * 1.25f, 384 * 0.9375f));
}

// Level 5's camera on the shared photo: what the saved picture leaves out, the list that rests
// while a photo is shown, and the numbering of the photos of one run.

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "levels/view5/View5.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelFivePlay.h"
#include "support/LevelThreePlay.h"

using game::View5;
using testing_support::GameHarness;
using testing_support::tapNode;
namespace level3 = testing_support::level3;
namespace level5 = testing_support::level5;

namespace {
// The camera tap, the capture on the next frame, the photo's arrival 0.5 s later and its shrink.
void takePhoto(GameHarness& game) {
  tapNode(game, *level5::view(game)->Camera_Btn);
  game.driver().wait(0.5 + 0.4);
}

void closePhoto(GameHarness& game) {
  tapNode(game, *level5::view(game)->photo.Close_Btn);
  game.driver().wait(0.6);
}

// A pixel of a picture of the window, at a point of the layer (origin bottom-left).
eng::Pixel pixelAt(const eng::Image& picture, eng::Vec2 p) {
  return picture.at(int(p.x), picture.height - 1 - int(p.y));
}
}  // namespace

TEST(View5Photo, ThePictureShowsTheRoomInTheFrameWithoutAnyButtonPanelOrList) {
  GameHarness game;
  View5* v = level5::enter(game);
  level5::openPanel(game);
  game.driver().tap({42, 629});  // the settings panel open too: its buttons fanned out
  game.driver().wait(0.6);
  v->Done_Btn->setOpacity(255);  // as lit at the end of the proposal, so that it shows
  const eng::Image shown = game.driver().screenshot();

  takePhoto(game);
  const eng::Image saved = level3::savedPhoto(game, SNAP);
  ASSERT_FALSE(saved.empty());
  const eng::Pixel room = pixelAt(shown, {200, 100});  // the bare background, nothing placed there
  const std::pair<const char*, eng::Node*> left_out[] = {
      {"settings", v->Setting_Btn}, {"replay", v->Replay_Btn},   {"sound", v->Sound_Btn},
      {"level", v->Level_Btn},      {"camera", v->Camera_Btn},   {"more-games", v->More_Btn},
      {"done", v->Done_Btn},        {"decor", v->Decor_Btn},     {"list button", v->Side_Obj[2]}};
  for (const auto& [name, node] : left_out) {
    const eng::Vec2 centre = testing_support::centreOf(*node);
    EXPECT_NE(pixelAt(shown, centre), room) << name << " is on the screen";
    EXPECT_EQ(pixelAt(saved, centre), room) << name << " is left out of the picture";
    EXPECT_TRUE(node->isVisible()) << name << " is shown again";
  }
  for (const eng::Sprite* scene : {v->Sofa, v->Table, v->Ghost})
    EXPECT_EQ(pixelAt(saved, testing_support::centreOf(*scene)), pixelAt(shown, testing_support::centreOf(*scene)));
  EXPECT_NE(pixelAt(saved, {5, 5}), pixelAt(shown, {5, 5})) << "the frame's border";
  EXPECT_FALSE(v->photo.Photo_Frame->isVisible()) << "only in the picture";
}

TEST(View5Photo, TheDecorationListRestsFromTheCameraTapToTheCloseTap) {
  GameHarness game;
  View5* v = level5::enter(game);
  level5::openPanel(game);
  takePhoto(game);
  EXPECT_FALSE(v->Obj_Scroll->isTouchEnabled());
  tapNode(game, *v->Side_Obj[1]);
  tapNode(game, *v->Decor_Btn);
  EXPECT_FALSE(v->Right_Mark[1]->isVisible());

  closePhoto(game);
  EXPECT_TRUE(v->Obj_Scroll->isTouchEnabled());
  EXPECT_EQ(v->Camera_Btn->getOpacity(), 255);
  tapNode(game, *v->Side_Obj[1]);
  EXPECT_TRUE(v->Right_Mark[1]->isVisible());
}

TEST(View5Photo, PhotosTakenAfterOneInLevelThreeCarryTheNextNumbersAndShowTheFileJustWritten) {
  GameHarness game;
  level3::enter(game);
  level3::takePhoto(game);
  ASSERT_EQ(SNAP, 1);
  game.engine().director().replaceScene(game.app().context()->makeLevel(5), 0.5f);
  ASSERT_TRUE(game.waitForScene("View5", 1));
  View5* v = level5::view(game);
  EXPECT_EQ(v->photo.Photo, nullptr) << "a new scene has no photo yet";
  takePhoto(game);
  ASSERT_NE(v->photo.Photo, nullptr);
  EXPECT_EQ(v->photo.Photo->getTexture()->name, level3::photoPath(game, 2));
  EXPECT_FLOAT_EQ(v->photo.Photo->getScale(), 0.7f);
  closePhoto(game);
  takePhoto(game);
  EXPECT_EQ(SNAP, 3);
  EXPECT_EQ(v->photo.Photo->getTexture()->name, level3::photoPath(game, 3));
  for (int n : {1, 2, 3}) EXPECT_FALSE(level3::savedPhoto(game, n).empty()) << "screenshot" << n;
}

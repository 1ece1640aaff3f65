// Level 3's camera: the saved file, the photo popup, sharing and closing, and what rests while
// a photo is under way.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Png.h"
#include "engine/scene/RenderTexture.h"

#include "platform/GameGlobals.h"
#include "platform/HostBridge.h"
#include "support/LevelThreePlay.h"

using game::View3;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::starting;
using testing_support::tapNode;
using testing_support::withoutLayoutLog;
namespace level3 = testing_support::level3;

namespace {
const std::string kShareLine =
    std::string("host: share \"") + game::kGameTitle + "\" \"" + game::kStorePageLink + "\" \"\" \"\" \"\"";
}  // namespace

struct WindowCase {
  float width, height;
};

class View3PhotoSaved : public ::testing::TestWithParam<WindowCase> {};

TEST_P(View3PhotoSaved, AtTheWindowSizeWithAlphaUnderTheNextNumber) {
  const WindowCase c = GetParam();
  GameHarness game("", {c.width, c.height});
  View3* v = level3::enter(game);
  SNAP = 4;  // photos taken earlier in this run

  const size_t from = game.mark();
  tapNode(game, *v->Camera_Btn);
  EXPECT_EQ(v->Camera_Btn->getOpacity(), 254);
  EXPECT_EQ(SNAP, 5);
  const auto bytes = level3::savedBytes(game, 5);
  ASSERT_FALSE(bytes.empty()) << level3::photoPath(game, 5);
  EXPECT_EQ(level3::pngColourType(bytes), 6);
  const eng::Image saved = level3::savedPhoto(game, 5);
  EXPECT_EQ(saved.width, int(c.width));
  EXPECT_EQ(saved.height, int(c.height));
  EXPECT_EQ(v->photo.Photo, nullptr) << "shown only once the file is written";

  game.driver().wait(0.5);
  ASSERT_NE(v->photo.Photo, nullptr);
  EXPECT_EQ(v->photo.Photo->getTexture()->name, level3::photoPath(game, 5));
  EXPECT_EQ(v->photo.Photo->getContentSize(), eng::Size(float(int(c.width)), float(int(c.height))));
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), (std::vector<std::string>{"sound: x_info.mp3", "sound: camera.mp3"}));
}

INSTANTIATE_TEST_SUITE_P(Windows, View3PhotoSaved, ::testing::Values(WindowCase{1024, 768}, WindowCase{1280, 720}, WindowCase{800.6f, 600.4f}),
                         [](const auto& info) { return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height)); });

TEST(View3Photo, ShareAsOftenAsLikedThenCloseAndTakeAnother) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::takePhoto(game);
  eng::Sprite* first = v->photo.Photo;
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->getScale(), 0.7f);

  const size_t from = game.mark();
  for (int k = 0; k < 3; ++k) {
    tapNode(game, *v->photo.Share_Btn);
    game.driver().wait(0.3);
  }
  EXPECT_EQ(countOf(game.lines(from), kShareLine), 3);
  EXPECT_EQ(countOf(game.lines(from), "sound: x_info.mp3"), 3);

  level3::closePhoto(game);
  EXPECT_EQ(v->Camera_Btn->getOpacity(), 255);
  EXPECT_EQ(v->photo.Popup_BG->getScale(), 0);
  EXPECT_EQ(first->getPosition(), eng::Vec2(1500, 384)) << "waits off the right edge";

  level3::takePhoto(game);
  EXPECT_EQ(SNAP, 2);
  EXPECT_EQ(v->photo.Photo, first) << "the same photo shows the new file";
  EXPECT_EQ(first->getTexture()->name, level3::photoPath(game, 2));
  EXPECT_EQ(first->getPosition(), eng::Vec2(512, 384));
  EXPECT_FLOAT_EQ(first->getScale(), 0.7f);
}

namespace {
// The level's background and the photo frame alone, drawn as the capture draws them and
// passed through PNG as the saved file is: what the photo shows where no character stands.
eng::Image backgroundAndFrame(GameHarness& game, View3& v) {
  const eng::Size s = game.engine().director().getVisibleSize();
  eng::RenderTexture picture(int(s.width), int(s.height));
  v.photo.Photo_Frame->setVisible(true);
  picture.drawNode(*v.BG);
  picture.drawNode(*v.photo.Photo_Frame);
  v.photo.Photo_Frame->setVisible(false);
  return eng::decodePng(eng::encodePng(picture.image()));
}

eng::Pixel pixelAt(const eng::Image& image, eng::Vec2 p) { return image.at(int(p.x), image.height - 1 - int(p.y)); }
}  // namespace

// With the wardrobe panel in, the menu fanned out and the settings panel open, the photo still
// shows none of it: wherever a button or panel stood, it matches the bare room in the frame.
TEST(View3Photo, TheCaptureLeavesOutEveryButtonPanelListBackdropAndFlash) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::dress(game, View3::kDress, 3);
  game.driver().wait(2.5);  // the dress's particles are gone
  game.driver().tap({42, 629});
  game.driver().wait(0.5);
  ASSERT_TRUE(v->Setting_Active);
  ASSERT_EQ(v->Camera_Btn->getPosition(), eng::Vec2(174, 629));
  level3::takePhoto(game);

  const eng::Image saved = level3::savedPhoto(game, 1);
  const eng::Image bare = backgroundAndFrame(game, *v);
  ASSERT_EQ(saved.width, bare.width);
  const eng::Vec2 interface[] = {{42, 629},  {108, 629}, {42, 547},  {42, 465},  {174, 629}, {981, 537}, {981, 629},
                                 {930, 74},  {930, 170}, {930, 261}, {930, 355}, {930, 449}, {58, 359},  {58, 259},
                                 {20, 100},  {100, 400}};
  for (eng::Vec2 p : interface) EXPECT_EQ(pixelAt(saved, p), pixelAt(bare, p)) << "at (" << p.x << ", " << p.y << ")";
  EXPECT_NE(pixelAt(saved, {507, 300}), pixelAt(bare, {507, 300})) << "the girl is in the picture";
  EXPECT_EQ(pixelAt(saved, {5, 5}), pixelAt(bare, {5, 5})) << "the frame is in the picture";

  // Back on screen: everything the capture hid, and the backdrop behind the photo.
  for (const eng::Node* n : std::initializer_list<const eng::Node*>{v->Camera_Btn, v->Replay_Btn, v->Setting_Btn, v->Next_Btn,
                                                                    v->More_Btn, v->Main_Btn[0], v->Side_Panel[1], v->Dress_Scroll,
                                                                    v->photo.Popup_BG, v->photo.Flash})
    EXPECT_TRUE(n->isVisible());
  EXPECT_FALSE(v->photo.Photo_Frame->isVisible());
  EXPECT_EQ(v->photo.Popup_BG->getScale(), 1);
}

TEST(View3Photo, TheFlashFadesOutWithinAThirdOfASecondOfTheCapture) {
  GameHarness game;
  View3* v = level3::enter(game);
  tapNode(game, *v->Camera_Btn);  // the capture runs in the tap's second frame
  EXPECT_EQ(v->photo.Flash->getOpacity(), 250);
  game.driver().wait(0.15);
  EXPECT_GT(v->photo.Flash->getOpacity(), 0);
  EXPECT_LT(v->photo.Flash->getOpacity(), 250);
  game.driver().wait(0.2);
  EXPECT_EQ(v->photo.Flash->getOpacity(), 0);
}

// While a photo is under way only its share and close buttons answer: the settings panel,
// Next, more-games, the menu, the lists and the camera all rest.
TEST(View3Photo, WhileAPhotoIsShownOnlyShareAndCloseAnswer) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::toggleMenu(game);
  level3::chooseCategory(game, View3::kDress);
  level3::takePhoto(game);
  for (eng::ScrollView* list : {v->Dress_Scroll, v->Earring_Scroll, v->Nack_Scroll, v->Shoes_Scroll})
    EXPECT_FALSE(list->isTouchEnabled());

  const size_t from = game.mark();
  game.driver().tap({42, 629});  // settings
  game.driver().tap({981, 537});  // Next, lit from the start
  game.driver().tap({981, 629});  // more games
  game.driver().tap({930, 74});   // the menu toggle
  tapNode(game, *v->Main_Btn[2]);
  tapNode(game, *v->Dress_Btn[1]);
  tapNode(game, *v->Camera_Btn);
  game.driver().wait(1);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_FALSE(v->Setting_Open);
  EXPECT_TRUE(v->Main_Open);
  EXPECT_EQ(v->Panel_No, View3::kDress);
  EXPECT_EQ(SEL_DRESS, 0);
  EXPECT_EQ(SNAP, 1);
  EXPECT_EQ(game.sceneName(), "View3");

  level3::closePhoto(game);
  for (eng::ScrollView* list : {v->Dress_Scroll, v->Earring_Scroll, v->Nack_Scroll, v->Shoes_Scroll})
    EXPECT_TRUE(list->isTouchEnabled());
  tapNode(game, *v->Dress_Btn[1]);
  EXPECT_EQ(SEL_DRESS, 1) << "the lists answer again";
  game.driver().tap({42, 629});
  EXPECT_TRUE(v->Setting_Open) << "and so does the frame";
}

// Between the tap and the photo's arrival the camera already counts as busy.
TEST(View3Photo, ASecondCameraTapDuringTheFlashTakesNoSecondPhoto) {
  GameHarness game;
  View3* v = level3::enter(game);
  tapNode(game, *v->Camera_Btn);
  tapNode(game, *v->Camera_Btn);
  game.driver().wait(1);
  EXPECT_EQ(SNAP, 1);
  EXPECT_TRUE(level3::savedBytes(game, 2).empty());
}

// A new scene builds a new photo, which again shrinks in from full size; the numbering goes on.
TEST(View3Photo, AfterReplayTheFirstPhotoIsNewAndTheNumberingGoesOn) {
  GameHarness game;
  level3::enter(game);
  level3::takePhoto(game);
  level3::closePhoto(game);
  game.driver().tap({42, 629});
  game.driver().wait(0.5);
  game.driver().tap({108, 629});
  ASSERT_TRUE(game.waitForScene("View3", 2));
  View3* again = level3::view(game);
  EXPECT_EQ(again->photo.Photo, nullptr);

  tapNode(game, *again->Camera_Btn);
  game.driver().wait(0.5);
  ASSERT_NE(again->photo.Photo, nullptr);
  EXPECT_EQ(again->photo.Photo->getTexture()->name, level3::photoPath(game, 2));
  game.driver().frames(3);
  EXPECT_GT(again->photo.Photo->getScale(), 0.8f) << "shrinking from full size";
  game.driver().wait(0.3);
  EXPECT_FLOAT_EQ(again->photo.Photo->getScale(), 0.7f);
}

// A folder where a photo's file would go takes its number: the photo goes under the next one.
TEST(View3Photo, AFolderInAPhotosPlaceIsSkippedByTheNumbering) {
  GameHarness game;
  View3* v = level3::enter(game);
  std::filesystem::create_directory(level3::photoPath(game, 1));
  const size_t from = game.mark();
  level3::takePhoto(game);
  EXPECT_EQ(starting(withoutLayoutLog(game.lines(from)), "log: "), std::vector<std::string>{});
  EXPECT_EQ(SNAP, 2);
  ASSERT_NE(v->photo.Photo, nullptr);
  EXPECT_EQ(v->photo.Photo->getTexture()->name, level3::photoPath(game, 2));
  level3::closePhoto(game);
  EXPECT_EQ(v->Camera_Btn->getOpacity(), 255);
}

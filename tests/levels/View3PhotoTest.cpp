// Level 3's camera: the saved file, the photo popup, sharing and closing, and what rests while
// a photo is under way.

#include <gtest/gtest.h>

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

class PhotoSaved : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PhotoSaved, AtTheWindowSizeWithAlphaUnderTheNextNumber) {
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

INSTANTIATE_TEST_SUITE_P(Windows, PhotoSaved, ::testing::Values(WindowCase{1024, 768}, WindowCase{1280, 720}, WindowCase{800.6f, 600.4f}),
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

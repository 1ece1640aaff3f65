// The camera of levels 3 and 5 where it can go wrong: photos of an earlier launch, a photo
// that cannot be saved or read back, a camera tapped while the last photo is still leaving,
// and the share button over many photos.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "levels/frame/PhotoNumbers.h"
#include "levels/view3/View3.h"
#include "levels/view5/View5.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"
#include "support/LevelThreePlay.h"

using testing_support::GameHarness;
using testing_support::starting;
using testing_support::tapNode;
using testing_support::TempDir;
using testing_support::withoutLayoutLog;
namespace fs = std::filesystem;
namespace level3 = testing_support::level3;

namespace {

// Level 3 or 5, entered, with what the photo tests reach in it.
struct CameraLevel {
  game::LevelLayer* layer = nullptr;
  game::LevelPhoto* photo = nullptr;
  std::vector<eng::ScrollView*> lists;  // the lists that rest while a photo is shown
};

CameraLevel enterCameraLevel(GameHarness& game, int n) {
  if (n == 3) {
    game::View3* v = level3::enter(game);
    return {v, &v->photo, {v->Dress_Scroll, v->Earring_Scroll, v->Nack_Scroll, v->Shoes_Scroll}};
  }
  game::View5* v = testing_support::enterLevel<game::View5>(game, 5);
  return {v, &v->photo, {v->Obj_Scroll}};
}

// The camera tap; the capture on the next frame, the photo 0.5 s later and its shrink.
void takePhoto(GameHarness& game, const CameraLevel& level) {
  tapNode(game, *level.layer->Camera_Btn);
  game.driver().wait(0.5 + 0.4);
}

// The close tap and the photo's slide off the screen.
void closePhoto(GameHarness& game, const CameraLevel& level) {
  tapNode(game, *level.photo->Close_Btn);
  game.driver().wait(0.6);
}

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string nameOf(int level) { return "Level" + std::to_string(level); }

}  // namespace

// --- numbering across launches ------------------------------------------------------------

TEST(PhotoNumbers, TheHighestSavedNumberCountsWhateverElseLiesInTheDirectory) {
  TempDir dir;
  EXPECT_EQ(game::highestSavedPhoto(dir.path()), 0) << "empty";
  EXPECT_EQ(game::highestSavedPhoto(dir.path() + "missing/"), 0);
  // Names the counter never writes, and one too large to count on from.
  for (const char* other : {"screenshot.png", "screenshot012.png", "screenshot-4.png", "screenshot+4.png",
                            "screenshot4.png.tmp", "screenshot4.jpg", "Screenshot40.png", "screenshot4x.png",
                            "screenshot2147483647.png", "screenshot99999999999.png", "shot50.png"})
    std::ofstream(dir.path() + other) << "x";
  EXPECT_EQ(game::highestSavedPhoto(dir.path()), 0);

  std::ofstream(dir.path() + "screenshot3.png") << "x";
  fs::create_directory(dir.path() + "screenshot9.png");  // a folder takes its name too
  std::ofstream(dir.path() + "screenshot10.png") << "x";
  EXPECT_EQ(game::highestSavedPhoto(dir.path()), 10);
  EXPECT_EQ(game::nextPhotoNumber(dir.path(), 0), 11);
  EXPECT_EQ(game::nextPhotoNumber(dir.path(), 12), 13) << "this run's own count when it is higher";
}

class PhotosOfAnEarlierLaunch : public ::testing::TestWithParam<int> {};

// The first launch takes two photos in level 3; the next launch's first photo, in level 3 or
// 5, is number 3, and the two photos from before are still there as they were.
TEST_P(PhotosOfAnEarlierLaunch, AreKeptAndTheNumberingGoesOnAfterThem) {
  TempDir data;
  std::vector<uint8_t> before[3];
  {
    GameHarness first(data.path());
    CameraLevel level = enterCameraLevel(first, 3);
    takePhoto(first, level);
    closePhoto(first, level);
    takePhoto(first, level);
    ASSERT_EQ(SNAP, 2);
    for (int n : {1, 2}) before[n] = bytesOf(level3::photoPath(first, n));
  }
  GameHarness next(data.path());
  ASSERT_EQ(SNAP, 0) << "a new process";
  CameraLevel level = enterCameraLevel(next, GetParam());
  takePhoto(next, level);
  EXPECT_EQ(SNAP, 3);
  EXPECT_EQ(level.photo->Photo->getTexture()->name, level3::photoPath(next, 3));
  for (int n : {1, 2}) EXPECT_EQ(bytesOf(level3::photoPath(next, n)), before[n]) << "screenshot" << n;
}

INSTANTIATE_TEST_SUITE_P(Levels, PhotosOfAnEarlierLaunch, ::testing::Values(3, 5),
                         [](const auto& info) { return nameOf(info.param); });

// --- a photo that fails -------------------------------------------------------------------

enum class Fault { SaveFails, ReadBackFails };

struct FailureCase {
  int level;
  bool later;  // a photo was taken and closed before
  Fault fault;
};

class FailedPhoto : public ::testing::TestWithParam<FailureCase> {};

// The data directory gone and a file in its place fails the save for any user, root too; a
// saved file spoilt before it is shown fails the read-back. Either way: one log line, no
// popup, and the whole level, the camera included, answers again at once.
TEST_P(FailedPhoto, IsLoggedOnceAndLeavesTheLevelAnswering) {
  const FailureCase c = GetParam();
  GameHarness game;
  CameraLevel level = enterCameraLevel(game, c.level);
  if (c.later) {
    takePhoto(game, level);
    closePhoto(game, level);
  }
  eng::Sprite* earlier = level.photo->Photo;
  const eng::Vec2 earlierAt = earlier ? earlier->getPosition() : eng::Vec2();
  const std::string dir = game.dataDir().substr(0, game.dataDir().size() - 1);
  if (c.fault == Fault::SaveFails) {
    fs::rename(dir, dir + ".away");
    std::ofstream(dir) << "not a directory";
  }

  const size_t from = game.mark();
  tapNode(game, *level.layer->Camera_Btn);  // the capture runs in the tap's second frame
  if (c.fault == Fault::ReadBackFails) {
    std::ofstream(level3::photoPath(game, SNAP), std::ios::trunc) << "no longer a picture";
    game.driver().wait(0.5);
  }
  const auto logged = starting(withoutLayoutLog(game.lines(from)), "log: ");
  ASSERT_EQ(logged.size(), 1u) << (logged.empty() ? "" : logged[0]);
  EXPECT_EQ(logged[0].rfind(c.fault == Fault::SaveFails ? "log: RENDERTEXTURE: cannot save" : "log: PHOTO: cannot show", 0), 0u)
      << logged[0];
  EXPECT_EQ(starting(game.lines(from), "sound: camera.mp3").size(), 0u);

  EXPECT_EQ(level.layer->Camera_Btn->getOpacity(), 255);
  EXPECT_EQ(level.photo->Popup_BG->getScale(), 0) << "not dimmed";
  EXPECT_EQ(level.photo->Photo, earlier) << "no new popup";
  if (earlier) EXPECT_EQ(earlier->getPosition(), earlierAt) << "the last photo stays away";
  for (eng::ScrollView* list : level.lists) EXPECT_TRUE(list->isTouchEnabled());
  game.driver().tap({42, 629});
  EXPECT_TRUE(level.layer->Setting_Open) << "the settings panel answers";
  game.driver().wait(0.6);

  if (c.fault == Fault::SaveFails) {
    fs::remove(dir);
    fs::rename(dir + ".away", dir);
  }
  const int failed = SNAP;
  takePhoto(game, level);
  ASSERT_NE(level.photo->Photo, nullptr) << "the camera answers again";
  ASSERT_NE(level.photo->Photo->getTexture(), nullptr);
  EXPECT_EQ(level.photo->Photo->getTexture()->name, level3::photoPath(game, SNAP));
  EXPECT_EQ(SNAP, failed + 1);
  EXPECT_EQ(level.photo->Photo->getPosition(), testing_support::screenAt(game, 512, 384));
  closePhoto(game, level);
  EXPECT_EQ(level.layer->Camera_Btn->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedPhoto,
                         ::testing::Values(FailureCase{3, false, Fault::SaveFails}, FailureCase{3, true, Fault::SaveFails},
                                           FailureCase{5, false, Fault::SaveFails}, FailureCase{5, true, Fault::SaveFails},
                                           FailureCase{3, false, Fault::ReadBackFails},
                                           FailureCase{3, true, Fault::ReadBackFails},
                                           FailureCase{5, false, Fault::ReadBackFails},
                                           FailureCase{5, true, Fault::ReadBackFails}),
                         [](const auto& info) {
                           return nameOf(info.param.level) + (info.param.later ? "Later" : "First") +
                                  (info.param.fault == Fault::SaveFails ? "SaveFails" : "ReadBackFails");
                         });

// --- closing, and photos one after another -------------------------------------------------

class CameraAfterClose : public ::testing::TestWithParam<int> {};

// The level answers at once after the close; the camera only once the photo has slid away,
// so no new photo can catch the old one on its way out.
TEST_P(CameraAfterClose, WaitsUntilTheClosedPhotoIsGone) {
  GameHarness game;
  CameraLevel level = enterCameraLevel(game, GetParam());
  takePhoto(game, level);
  tapNode(game, *level.photo->Close_Btn);
  game.driver().wait(0.1);
  const size_t from = game.mark();
  tapNode(game, *level.layer->Camera_Btn);
  game.driver().wait(0.1);
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_EQ(SNAP, 1);
  EXPECT_EQ(level.layer->Camera_Btn->getOpacity(), 255);
  game.driver().tap({42, 629});
  EXPECT_TRUE(level.layer->Setting_Open) << "the rest of the level answers";

  game.driver().wait(0.4);
  takePhoto(game, level);
  EXPECT_EQ(SNAP, 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraAfterClose, ::testing::Values(3, 5),
                         [](const auto& info) { return nameOf(info.param); });

class ShareButton : public ::testing::TestWithParam<int> {};

TEST_P(ShareButton, PulsesOnceHoweverManyPhotosAndStaysShrunkOnceClosed) {
  GameHarness game;
  CameraLevel level = enterCameraLevel(game, GetParam());
  for (int k = 0; k < 3; ++k) {
    takePhoto(game, level);
    EXPECT_EQ(level.photo->Share_Btn->getNumberOfRunningActions(), 1u) << "photo " << k + 1;
    closePhoto(game, level);
    game.driver().wait(2);  // a whole pulse
    EXPECT_EQ(level.photo->Share_Btn->getScale(), 0) << "photo " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShareButton, ::testing::Values(3, 5),
                         [](const auto& info) { return nameOf(info.param); });

// The photo shown last is left out of the next capture even where it stands on the screen.
TEST(PhotoCapture, LeavesOutTheLastPhotoWhereverItStands) {
  GameHarness game;
  CameraLevel level = enterCameraLevel(game, 5);
  takePhoto(game, level);
  closePhoto(game, level);
  const eng::Image room = game.driver().screenshot();
  eng::Sprite* last = level.photo->Photo;
  last->setPosition(testing_support::screenAt(game, 300, 250));  // over the bare room
  const eng::Image shown = game.driver().screenshot();
  const auto pixel = [](const eng::Image& image, eng::Vec2 p) { return image.at(int(p.x), image.height - 1 - int(p.y)); };
  const eng::Vec2 probe = testing_support::screenAt(game, 300, 250);
  ASSERT_NE(pixel(shown, probe), pixel(room, probe)) << "the photo covers the probe";

  tapNode(game, *level.layer->Camera_Btn);
  const eng::Image saved = level3::savedPhoto(game, 2);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(pixel(saved, probe), pixel(room, probe));
  EXPECT_TRUE(last->isVisible()) << "shown again after the capture";
}

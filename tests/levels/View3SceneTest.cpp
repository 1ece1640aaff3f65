// Level 3's scene as built, at the design size and at a window of another aspect, and the
// layout log of its touches.

#include <gtest/gtest.h>

#include "engine/scene/ParticleSystem.h"
#include "platform/GameGlobals.h"
#include "support/LevelThreePlay.h"
#include "support/Placement.h"

using game::View3;
using testing_support::GameHarness;
using testing_support::Placed;
using testing_support::placed;
using testing_support::pictureOf;
using testing_support::screenAt;
using testing_support::starting;
namespace level3 = testing_support::level3;

namespace {
// Formatted with the numbers 1 to 8 and handed to attachmentOf as slot names, so the spelling,
// "earing" included, has to stay as the skeleton has it.
const char* const kSlotPatterns[4] = {"dress%d", "earing%d", "necklace%d", "shoe%d"};
}  // namespace

// The parameter is the window size; the test builds a new game at that size and works out its
// expectations from it.
class View3Layout : public ::testing::TestWithParam<eng::Size> {};

TEST_P(View3Layout, DesignPointsAndScalesStretchWhileListsStayLocalToTheirPanel) {
  const eng::Size size = GetParam();
  GameHarness game("", size);
  View3* v = level3::enter(game);
  // At 1280 by 720 rx is 1.25 and ry 0.9375, so the design point (930, 74) is expected at (1162.5,
  // 69.375), with the sprite's own scale stretched by the same two ratios.
  const float rx = size.width / 1024, ry = size.height / 768;
  const auto design = [&](float x, float y, float s = 1, int z = 0) { return Placed{{x * rx, y * ry}, s * rx, s * ry, z}; };

  EXPECT_EQ(placed(*v->BG), (Placed{{size.width / 2, size.height / 2}, rx, ry, 0}));
  EXPECT_EQ(placed(*v->Girl), design(507, 4));
  // The toggle is compared by z here and by position below, not as a whole Placed, because its
  // wobble keeps changing its scale.
  EXPECT_EQ(placed(*v->Main_Btn[0]).z, 5);
  for (int j = 0; j <= 4; ++j) {
    EXPECT_EQ(pictureOf(*v->Main_Btn[j]), "V3_Main_Btn_" + std::to_string(j) + ".png");
    EXPECT_EQ(placed(*v->Main_Btn[j]).position, design(930, 74).position) << "folded under the toggle: " << j;
  }
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(placed(*v->Main_Btn[j]), design(930, 74)) << j;
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(placed(*v->Side_Panel[p]), design(-200, 225, 1, 15)) << "panel " << p;
    eng::ScrollView* list = level3::listOf(game, p);
    EXPECT_EQ(list->getParent(), v->Side_Panel[p]);
    // The list's place and sizes are expected without rx and ry: it is a child of the panel, whose
    // own scale already stretches it. Applying the ratios here too would stretch it twice.
    EXPECT_EQ(list->getPosition(), eng::Vec2(-10, 9));
    EXPECT_EQ(list->getContentSize(), eng::Size(130, 370));
    EXPECT_EQ(list->getInnerContainerSize(), eng::Size(130, 900));
    EXPECT_EQ(list->getDirection(), eng::ScrollView::Direction::Vertical);
    EXPECT_FALSE(list->isBounceEnabled());
    EXPECT_FALSE(list->isScrollBarEnabled());
    EXPECT_TRUE(list->isTouchEnabled());
    EXPECT_EQ(list->getScrolledDistance(), 0) << "the top rows show first";
    for (int i = 0; i <= 8; ++i) {
      eng::Button* b = level3::buttonOf(game, p, i);
      EXPECT_EQ(b->getParent(), list->getInnerContainer());
      // Nine rows 100 apart fill the 900 high container: row 0 is centred at 850 and row 8 at 50,
      // which leaves 50 above the first and below the last.
      EXPECT_EQ(b->getPosition(), eng::Vec2(65, 850 - 100.0f * i)) << p << "/" << i;
    }
  }
  EXPECT_EQ(v->Camera_Btn->getOpacity(), 255);
  // Three ways of being out of sight before a photo: the popup has scale 0, the frame is invisible
  // and the flash has opacity 0.
  EXPECT_EQ(placed(*v->photo.Popup_BG), (Placed{design(512, 384).position, 0, 0, 90}));
  EXPECT_EQ(placed(*v->photo.Photo_Frame), design(512, 384, 1, 101));
  EXPECT_FALSE(v->photo.Photo_Frame->isVisible());
  EXPECT_EQ(placed(*v->photo.Flash), design(512, 384, 1, 150));
  EXPECT_EQ(v->photo.Flash->getOpacity(), 0);
  EXPECT_EQ(v->photo.Photo, nullptr);
}

// At 1024 by 768 both ratios are 1, so a forgotten ratio shows up only in the second window, where
// the two also differ from each other.
INSTANTIATE_TEST_SUITE_P(Windows, View3Layout, ::testing::Values(eng::Size{1024, 768}, eng::Size{1280, 720}),
                         [](const auto& info) { return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height)); });

TEST(View3Scene, StartsInTheDefaultDressWithNothingChosenAndTheWardrobeOut) {
  GameHarness game;
  View3* v = level3::enter(game);
  EXPECT_EQ(v->Girl->currentAnimation(0), "Idle_EB");
  EXPECT_EQ(v->Girl->attachmentOf("dressD"), "dressD");
  EXPECT_EQ(v->Girl->attachmentOf("ring-used"), "");
  for (int n = 1; n <= 8; ++n)
    for (const char* pattern : kSlotPatterns) EXPECT_EQ(v->Girl->attachmentOf(eng::formatString(pattern, n)), "") << pattern << n;
  EXPECT_FALSE(v->Main_Lock);
  EXPECT_FALSE(v->Main_Open);
  EXPECT_FALSE(v->Panel_Lock);
  EXPECT_EQ(v->Panel_No, 0);
  EXPECT_EQ(v->Log_Index, 0);
  EXPECT_EQ(v->Next_Btn->getOpacity(), 255) << "the level has nothing to finish";
}

// Both wobble like the more-games button, the camera with a rest of 2 s instead of 1 s.
TEST(View3Scene, TheToggleAndTheCameraWobbleEachWithTheirOwnRest) {
  GameHarness game;
  View3* v = level3::enter(game);
  // The longest run of frames at rest scale, over six seconds (several cycles of either).
  const auto longestRest = [&](std::initializer_list<eng::Sprite*> sprites) {
    // Both vectors start at zero; run holds the present streak of a sprite and best its longest so
    // far.
    std::vector<int> run(sprites.size()), best(sprites.size());
    for (int f = 0; f < 60 * 6; ++f) {
      game.driver().frames(1);
      size_t k = 0;
      for (eng::Sprite* s : sprites) {
        // One frame with either axis off 1 ends the streak. Comparing with exactly 1 relies on the
        // design-size window, where no ratio is mixed into the scale.
        run[k] = s->getScaleX() == 1 && s->getScaleY() == 1 ? run[k] + 1 : 0;
        best[k] = std::max(best[k], run[k]);
        ++k;
      }
    }
    return best;
  };
  // At 60 frames a second the rests of 1 s and 2 s come out as about 60 and 120 frames; the margin
  // of 2 absorbs the frames at either end of a rest.
  const auto rests = longestRest({v->Main_Btn[0], v->Camera_Btn});
  EXPECT_NEAR(rests[0], 60, 2) << "toggle";
  EXPECT_NEAR(rests[1], 120, 2) << "camera";
}

TEST(View3Scene, EveryTouchEndWritesOneLayoutLineCountedFromZero) {
  GameHarness game;
  View3* v = level3::enter(game);
  level3::toggleMenu(game);
  level3::chooseCategory(game, View3::kDress);
  // Marked after the two menu taps, so their lines are left out of the count below while the
  // scene's own counter has already moved on to 2.
  const size_t from = game.mark();
  game.driver().tap({300, 200});                                                      // nothing there
  testing_support::tapNode(game, *level3::buttonOf(game, View3::kDress, 1));          // a list button too
  game.driver().drag(screenAt(game, 600, 600), screenAt(game, 620.4f, 580.6f), 3);     // ends elsewhere
  const auto layout = starting(game.lines(from), "log: Main_Btn[");
  ASSERT_EQ(layout.size(), 3u);
  // The menu toggle and the category tap wrote lines 0 and 1.
  EXPECT_EQ(layout[0], "log: Main_Btn[2]->setPosition(Vec2(SCALE_RATIO_X*300,SCALE_RATIO_Y*200));");
  // The line gives the point where the drag ended, rounded to whole units: 620.4 becomes 620 and
  // 580.6 becomes 581.
  EXPECT_EQ(layout[2], "log: Main_Btn[4]->setPosition(Vec2(SCALE_RATIO_X*620,SCALE_RATIO_Y*581));");
  EXPECT_EQ(v->Log_Index, 5);
}

// Level 5's ring popup and the proposal: the popup's opening and the pointing hand, the parts
// landing on their own outlines or flying home, the closing after the third, and the chain of
// animations that passes the ring from the boy to the girl and lights Done.

#include <gtest/gtest.h>

#include "engine/scene/ParticleSystem.h"
#include "levels/view5/View5.h"
#include "platform/GameGlobals.h"
#include "support/GameHarness.h"
#include "support/LevelFivePlay.h"

using game::View5;
using testing_support::centreOf;
using testing_support::countOf;
using testing_support::GameHarness;
using testing_support::tapNode;
using testing_support::withoutLayoutLog;
namespace level5 = testing_support::level5;

namespace {
// Decorated, the ring button has arrived and was tapped: the popup is opening.
View5* tapTheRing(GameHarness& game) {
  View5* v = level5::enter(game);
  level5::openPanel(game);
  level5::decorate(game);
  tapNode(game, *v->Ring_Btn);
  return v;
}

View5* openPopup(GameHarness& game) {
  View5* v = tapTheRing(game);
  game.driver().wait(1);
  return v;
}

// A point of the popup (local, raw) on the screen.
eng::Vec2 onScreen(const View5& v, eng::Vec2 local) { return v.Ring_Popup->convertToWorldSpace(local); }

// Where a part is, in the popup's space (its position, since the popup is its parent).
eng::Vec2 at(const eng::Sprite& part) { return part.getPosition(); }

// The particle effects of the layer at a point (the stars at the centre, the confetti above
// the top edge).
int effectsAt(const View5& v, eng::Vec2 p) {
  int n = 0;
  for (const eng::Node* child : v.getChildren())
    if (dynamic_cast<const eng::ParticleSystem*>(child) && child->getPosition() == p && child->getLocalZOrder() == 10) ++n;
  return n;
}
constexpr eng::Vec2 kStars{512, 384}, kConfetti{512, 1000};
}  // namespace

TEST(View5Ring, ThePartsAnswerOneSecondAfterTheTapWhenTheHandStartsPointing) {
  GameHarness game;
  View5* v = tapTheRing(game);
  EXPECT_TRUE(v->Ring_Busy);
  game.driver().wait(0.5);
  EXPECT_EQ(v->Ring_Popup->getScaleX(), 1) << "grown";
  const size_t from = game.mark();
  level5::placePiece(game, 1);  // too early: nothing is picked
  EXPECT_FALSE(v->Piece_Placed[1]);
  EXPECT_EQ(at(*v->Ring_Piece[1]), eng::Vec2(114, 51));
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_EQ(v->Hand_Indic->getPosition(), eng::Vec2(10000, 100000)) << "not yet";

  game.driver().wait(0.35);  // 1 s after the tap
  EXPECT_FALSE(v->Piece_Lock);
  EXPECT_EQ(v->Piece_Drag, View5::kPieceIdle);
  game.driver().wait(0.75);  // on its way from beside part 1 up to outline 1
  const eng::Vec2 hand = v->Hand_Indic->getPosition();
  EXPECT_TRUE(v->Hand_Indic->isVisible());
  EXPECT_GT(hand.x, 498);
  EXPECT_LT(hand.x, 541);
  EXPECT_NEAR((hand.y - 298) / (hand.x - 498), 165.0f / 43, 0.05) << "on the line from (498, 298) to (541, 463)";

  game.driver().touchDown(centreOf(*v->Ring_Piece[3]));  // the first pick sends the hand away for good
  EXPECT_EQ(v->Piece_Drag, 3);
  EXPECT_TRUE(v->Piece_Lock);
  EXPECT_EQ(v->Ring_Piece[3]->getLocalZOrder(), 5);
  EXPECT_EQ(v->Hand_Indic->getPosition(), eng::Vec2(1000000, 1000000));
  EXPECT_EQ(v->Hand_Indic->getNumberOfRunningActions(), 0u);
}

namespace {
struct LandingCase {
  int k;
  int clicks;  // "button_tap_new.mp3" from the pick to the landing
};
}  // namespace

class View5Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(View5Landing, APartLandsTheMomentItTouchesItsOutlinesHitAreaWithTheFingerStillDown) {
  const LandingCase c = GetParam();
  GameHarness game;
  View5* v = openPopup(game);
  const int k = c.k;
  const eng::Vec2 outline = at(*v->Slot_Dummy[k]);
  // The boxes touch once the centres are within half the part's width plus half the area's.
  const float reach = v->Ring_Piece[k]->getBoundingBox().size.width / 2 + v->Slot_Dummy[k]->getBoundingBox().size.width / 2;
  const size_t from = game.mark();
  game.driver().touchDown(centreOf(*v->Ring_Piece[k]));
  game.driver().touchMove(onScreen(*v, outline + eng::Vec2(reach + 1, 0)));
  EXPECT_FALSE(v->Piece_Placed[k]) << "a point short of the area";
  EXPECT_EQ(at(*v->Ring_Piece[k]), outline + eng::Vec2(reach + 1, 0)) << "the centre follows the finger";
  game.driver().touchMove(onScreen(*v, outline + eng::Vec2(reach - 1, 0)));
  EXPECT_TRUE(v->Piece_Placed[k]);
  EXPECT_EQ(v->Piece_Drag, View5::kPieceIdle);
  EXPECT_FALSE(v->Piece_Lock);
  EXPECT_EQ(at(*v->Ring_Piece[k]), eng::Vec2(10000000, 10000000)) << "out of sight for good";
  EXPECT_EQ(v->Ring_Slot[k]->getTexture()->name, "V5_RP_Panel_" + std::to_string(k) + ".png");
  EXPECT_EQ(v->Ring_Slot[k]->getScaleX(), 1) << "at the outline's scale";
  game.driver().touchUp(onScreen(*v, outline));
  EXPECT_EQ(v->Piece_Drag, View5::kPieceIdle) << "lifting the finger afterwards changes nothing";
  EXPECT_EQ(countOf(game.lines(from), "sound: button_tap_new.mp3"), c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Parts, View5Landing,
                         ::testing::Values(LandingCase{1, 2}, LandingCase{2, 1}, LandingCase{3, 1}),
                         [](const auto& info) { return "Part" + std::to_string(info.param.k); });

TEST(View5Ring, APartDroppedOnAnotherOutlineFliesHomeAndNoPartCanBePickedUntilItIsThere) {
  GameHarness game;
  View5* v = openPopup(game);
  level5::dragPiece(game, 2, *v->Ring_Slot[3]);  // part 2 over outline 3, and let go there
  EXPECT_FALSE(v->Piece_Placed[2]) << "only its own outline takes it";
  EXPECT_FALSE(v->Piece_Placed[3]);
  EXPECT_EQ(v->Piece_Drag, 200);
  EXPECT_EQ(v->Ring_Piece[2]->getLocalZOrder(), 4);
  EXPECT_TRUE(v->Piece_Lock);

  game.driver().wait(0.1);
  game.driver().touchDown(centreOf(*v->Ring_Piece[1]));  // on its way home: nothing is picked
  EXPECT_EQ(v->Piece_Drag, 200);
  game.driver().touchUp(centreOf(*v->Ring_Piece[1]));

  game.driver().wait(0.25);
  EXPECT_EQ(at(*v->Ring_Piece[2]), eng::Vec2(167, 27)) << "home";
  EXPECT_EQ(v->Piece_Drag, View5::kPieceIdle);
  EXPECT_FALSE(v->Piece_Lock);
  level5::placePiece(game, 2);
  EXPECT_TRUE(v->Piece_Placed[2]);
}

class View5Closing : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(View5Closing, TheThirdLandingInAnyOrderBurstsInStarsAndClosesThePopupIntoTheProposal) {
  const std::vector<int> order = GetParam();
  GameHarness game;
  View5* v = openPopup(game);
  level5::placePiece(game, order[0]);
  level5::placePiece(game, order[1]);
  EXPECT_EQ(effectsAt(*v, kStars), 0);
  const size_t from = game.mark();
  level5::placePiece(game, order[2]);
  EXPECT_EQ(countOf(game.lines(from), "sound: star_exploding.mp3"), 1);
  EXPECT_EQ(effectsAt(*v, kStars), 1) << "the stars over the popup";
  EXPECT_TRUE(v->Piece_Lock) << "for good";

  game.driver().wait(0.48);  // (placePiece returns a frame after the landing)
  EXPECT_EQ(v->Ring_Popup->getScaleX(), 1) << "the popup waits half a second";
  game.driver().wait(0.2);
  EXPECT_NEAR(v->Ring_Popup->getScaleX(), 1.1f, 0.01) << "swells";
  EXPECT_EQ(v->Ring_Btn->getPosition(), eng::Vec2(1200, 60)) << "the ring button has left";
  EXPECT_TRUE(v->Ring_Busy);
  game.driver().wait(0.35);
  EXPECT_EQ(v->Ring_Popup->getScaleX(), 0);
  EXPECT_EQ(v->Ring_BG->getScaleX(), 0);
  EXPECT_FALSE(v->Ring_Busy) << "the proposal has begun";
  EXPECT_EQ(v->Boy->currentAnimation(0), "ring_1");
}

INSTANTIATE_TEST_SUITE_P(Orders, View5Closing,
                         ::testing::Values(std::vector<int>{1, 2, 3}, std::vector<int>{3, 2, 1},
                                           std::vector<int>{2, 1, 3}),
                         [](const auto& info) {
                           std::string name = "Order";
                           for (int k : info.param) name += std::to_string(k);
                           return name;
                         });

TEST(View5Ring, WhileThePopupIsOpenTheMainButtonsAndTheFrameDoNotAnswer) {
  GameHarness game;
  View5* v = openPopup(game);
  const size_t from = game.mark();
  for (const eng::Vec2 button : {eng::Vec2{42, 629}, eng::Vec2{109, 628}, eng::Vec2{981, 629}, eng::Vec2{946, 60}})
    game.driver().tap(button);  // settings, camera, more-games, the ring button under the backdrop
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_FALSE(v->Setting_Open);
  EXPECT_EQ(v->Camera_Btn->getOpacity(), 255);
}

// --- the proposal -----------------------------------------------------------------------

namespace {
struct ProposalStep {
  double at;  // seconds after the third landing
  const char* boy;
  const char* girl;
  bool girlHasTheRing;
  int confetti;
  int done;  // Done_Btn's opacity
};

std::ostream& operator<<(std::ostream& out, const ProposalStep& s) { return out << s.at << " s"; }

}  // namespace

TEST(View5Proposal, TheRingPassesFromTheBoyToTheGirlAndDoneLightsAtTheEnd) {
  const ProposalStep steps[] = {
      {0.95, "Idle_EB", "Idle_EB", false, 0, 0},    // the popup still closing
      {1.05, "ring_1", "ring_1", false, 0, 0},      // Ring_Anim_Action: he holds the ring
      {1.25, "ring_1", "ring_1", true, 0, 0},       // Ring_Anim_Action1: she has it
      {1.75, "Laugh", "Ring_Idle", true, 1, 0},     // Ring_Anim_Action2: confetti
      {3.65, "Laugh", "Ring_Idle", true, 1, 0},
      {3.75, "Happy_EB", "Idle_EB", true, 1, 255},  // Ring_Anim_Action3
  };
  GameHarness game;
  View5* v = openPopup(game);
  level5::assembleRing(game);
  double now = 0;
  for (const ProposalStep& s : steps) {
    game.driver().wait(s.at - now);
    now = s.at;
    EXPECT_EQ(v->Boy->currentAnimation(0), s.boy) << s;
    EXPECT_EQ(v->Girl->currentAnimation(0), s.girl) << s;
    if (s.at > 1) {
      EXPECT_EQ(v->Girl->attachmentOf("ring-used"), s.girlHasTheRing ? "ring-used" : "") << s;
      EXPECT_EQ(v->Boy->attachmentOf("ring-used"), s.girlHasTheRing ? "" : "ring-used") << s;
    }
    EXPECT_EQ(effectsAt(*v, kConfetti), s.confetti) << s;
    EXPECT_EQ(v->Done_Btn->getOpacity(), s.done) << s;
  }
}

TEST(View5Proposal, DoneAnswersOnlyOnceLitAndTheCameraAgainFromTheProposalsFirstStep) {
  GameHarness game;
  View5* v = openPopup(game);
  level5::assembleRing(game);
  game.driver().wait(1.05);
  const size_t from = game.mark();
  game.driver().tap({1012, 568});  // Done, still transparent
  EXPECT_EQ(withoutLayoutLog(game.lines(from)), std::vector<std::string>{});
  EXPECT_EQ(game.sceneName(), "View5");

  tapNode(game, *v->Camera_Btn);  // the animation is still running
  EXPECT_EQ(v->Camera_Btn->getOpacity(), 254);
  game.driver().wait(0.9);
  tapNode(game, *v->photo.Close_Btn);
  game.driver().wait(2);
  EXPECT_EQ(v->Done_Btn->getOpacity(), 255);
  game.driver().tap({1012, 568});
  EXPECT_EQ(SEL_LVL, 1);
  EXPECT_TRUE(game.waitForScene("Level_Screen", 12));
}

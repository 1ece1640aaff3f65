/*
 * Checks how a pose combines a skeleton's set-up values, timed animation tracks and attachments
 * chosen by name into local bone values and world matrices. The ChainPose tests run on both
 * layouts of the same rig, so one set of expected numbers must hold for both; the two plain tests
 * at the end parse small skeletons of their own. A test puts animations on numbered tracks, moves
 * time on with update, which takes a step in seconds and not an absolute time, and then reads the
 * pose back.
 */
#include "engine/formats/SkeletonPose.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/formats/FormatsTestSupport.h"
#include "tests/engine/formats/SkeletonFixtures.h"

using namespace eng;
using namespace formats_test;

namespace {

// The world matrix of a bone turned `degrees` counter-clockwise, unscaled, at (x, y).
Affine turned(float degrees, float x, float y) {
  // At 90° this gives roughly {0, 1, -1, 0, x, y}. The cosine comes out tiny rather than exactly
  // zero, so matrices are compared with affineNear.
  const float r = degrees * 3.14159265f / 180;
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), x, y};
}

// The test parameter is the skeleton text; the atlas stays in the 4.x layout for both. GoogleTest
// builds a fresh fixture for each test, so tracks and attachments never carry over from one to the
// next.
class ChainPose : public ::testing::TestWithParam<const char*> {
 protected:
  ChainPose()
      : pose(SkeletonData::parse(GetParam(), TextureAtlas::parse(kAtlas4x, "chain.atlas"), 1, "chain.json")) {}
  // Bone 0 is the root. The value includes the set-up rotation, so it starts at 90 and "wave"
  // takes it to 180.
  float rootRotation() const { return pose.boneLocal(0).rotation; }
  float armX() const { return pose.boneLocal(1).x; }
  SkeletonPose pose;
};

}  // namespace

TEST_P(ChainPose, SetUpPoseWorldTransforms) {
  EXPECT_TRUE(affineNear(pose.boneWorlds()[0], turned(90, 10, 20)));
  EXPECT_TRUE(affineNear(*pose.boneWorld("arm"), turned(90, 10, 70)));  // 50 along a bone pointing up
  EXPECT_FALSE(pose.boneWorld("tail"));
}

TEST_P(ChainPose, MidAnimationWorldTransforms) {
  ASSERT_TRUE(pose.setAnimation(0, "wave", true));
  pose.update(0.5f);
  const float r = 135 * 3.14159265f / 180;
  EXPECT_TRUE(affineNear(pose.boneWorlds()[0], turned(135, 10, 20)));
  // The arm has no rotation of its own and takes the root's. Sitting 50 along a direction of 135°,
  // it lands near (10 - 35.36, 20 + 35.36) = (-25.36, 55.36).
  EXPECT_TRUE(affineNear(pose.boneWorlds()[1], turned(135, 10 + 50 * std::cos(r), 20 + 50 * std::sin(r))));
}

TEST_P(ChainPose, OnceAnimationHoldsItsLastPoseAndLoopWraps) {
  pose.setAnimation(0, "wave", false);
  pose.update(0.6f);
  // The second step reaches 1.2 s, past the 1 s end, so the pose holds the last key: 90 + 90 =
  // 180.
  pose.update(0.6f);
  EXPECT_NEAR(rootRotation(), 180, 1e-3);
  EXPECT_TRUE(pose.isTrackComplete(0));
  pose.update(5);
  EXPECT_NEAR(rootRotation(), 180, 1e-3);

  // Setting the same animation again restarts the track's time. From zero, 1.25 s wraps to 0.25 s,
  // a quarter of the 90° turn; carried-over time would give another value.
  pose.setAnimation(0, "wave", true);
  pose.update(1.25f);
  EXPECT_NEAR(rootRotation(), 90 + 22.5f, 1e-3);
  EXPECT_NEAR(pose.trackTime(0), 0.25f, 1e-6);
  EXPECT_FALSE(pose.isTrackComplete(0));
}

TEST_P(ChainPose, BeforeTheFirstKeyThePropertyKeepsItsSetUpValue) {
  pose.setAnimation(0, "reach", false);
  pose.update(0.25f);
  EXPECT_EQ(armX(), 50);
  // The steps add up to 1 s, where half of the 20 has been added to the set-up x: 50 + 10 = 60.
  pose.update(0.75f);
  EXPECT_NEAR(armX(), 60, 1e-4);  // halfway from the 0.5 s key to the 1.5 s key
}

TEST_P(ChainPose, HigherTrackOverridesOnlyWhatItKeys) {
  pose.setAnimation(0, "wave", false);
  pose.setAnimation(1, "reach", false);
  pose.update(1);
  EXPECT_NEAR(rootRotation(), 180, 1e-3);
  EXPECT_NEAR(armX(), 60, 1e-4);
  // Replacing "reach" also drops its effect, so the arm goes back to 50. On the root, track 1 wins
  // over the 180 from "wave": 90 - 90 = 0.
  pose.setAnimation(1, "spin", false);  // keys the root only; poses at once
  EXPECT_NEAR(rootRotation(), 0, 1e-3);
  EXPECT_EQ(armX(), 50);
  pose.clearTrack(1);
  pose.update(0.1f);
  EXPECT_NEAR(rootRotation(), 180, 1e-3);
}

TEST_P(ChainPose, SteppedCurveHoldsUntilTheNextKey) {
  pose.setAnimation(0, "steps", false);
  pose.update(0.5f);
  // Linear interpolation would give 30 here.
  EXPECT_EQ(pose.boneLocal(1).rotation, 0);
  pose.update(0.5f);
  EXPECT_EQ(pose.boneLocal(1).rotation, 60);
}

TEST_P(ChainPose, AttachmentKeysFireAsTimePassesThemAndLoopAgain) {
  pose.setAnimation(0, "show", true);
  EXPECT_EQ(pose.currentAttachment("rose"), "");
  pose.update(0.6f);
  EXPECT_EQ(pose.currentAttachment("rose"), "rose");
  // Time is now 1.1 s, or 0.1 s into the second lap. The slot stays empty until the 0.5 s key
  // comes round again, which the next step passes at 0.6 s.
  pose.update(0.5f);  // passes the 1 s key (none) and wraps
  EXPECT_EQ(pose.currentAttachment("rose"), "");
  pose.update(0.5f);
  EXPECT_EQ(pose.currentAttachment("rose"), "rose");
}

TEST_P(ChainPose, AttachmentSetAfterSetAnimationStaysUntilALaterKey) {
  pose.setAnimation(0, "show", false);
  ASSERT_TRUE(pose.setAttachment("hand", "fist"));
  // At 0.2 s no key has been passed yet, so the track must leave this choice alone. The step to
  // 1.1 s passes both keys and the later one empties the slot, while "hand", which "show" doesn't
  // key, keeps its fist.
  ASSERT_TRUE(pose.setAttachment("rose", "rose"));
  pose.update(0.2f);
  EXPECT_EQ(pose.currentAttachment("rose"), "rose");
  pose.update(0.9f);  // passes the 1 s key
  EXPECT_EQ(pose.currentAttachment("rose"), "");
  EXPECT_EQ(pose.currentAttachment("hand"), "fist");
}

TEST_P(ChainPose, ClearingTheTrackAndResettingRestoresSetUp) {
  pose.setAnimation(0, "wave", true);
  pose.setAttachment("hand", "fist");
  pose.setAttachment("rose", "rose");
  pose.update(0.5f);
  // The track is cleared as well as the pose reset, because a track still playing would turn the
  // root again at the next update. The update at the end of the test checks that nothing does.
  pose.clearTrack(0);
  pose.setToSetupPose();
  EXPECT_EQ(pose.currentAttachment("hand"), "hand");
  EXPECT_EQ(pose.currentAttachment("rose"), "");
  EXPECT_TRUE(affineNear(pose.boneWorlds()[0], turned(90, 10, 20)));
  EXPECT_EQ(pose.trackAnimation(0), "");
  pose.update(1);
  EXPECT_TRUE(affineNear(pose.boneWorlds()[0], turned(90, 10, 20)));
}

TEST_P(ChainPose, SetAttachmentSetsClearsAndRefusesUnknownNamesLoggingOnce) {
  LogCapture log;
  EXPECT_TRUE(pose.setAttachment("hand", "fist"));
  EXPECT_EQ(pose.currentAttachment("hand"), "fist");
  // An empty name is a valid request that empties the slot, unlike an unknown name, which returns
  // false and leaves the slot as it was.
  EXPECT_TRUE(pose.setAttachment("hand", ""));
  EXPECT_EQ(pose.currentAttachment("hand"), "");
  pose.setAttachment("hand", "hand");
  // The second round repeats each refused call; the log must still hold one line for each distinct
  // message.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(pose.setAttachment("hand", "glove"));
    EXPECT_FALSE(pose.setAttachment("tail", "hand"));
    EXPECT_FALSE(pose.setAnimation(0, "dance", true));
    EXPECT_FALSE(pose.setAnimation(-1, "wave", true));
  }
  EXPECT_EQ(pose.currentAttachment("hand"), "hand");
  EXPECT_EQ(pose.trackAnimation(0), "");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"SKELETON: chain.json: slot 'hand' has no attachment 'glove'",
                                                 "SKELETON: chain.json: no slot 'tail'",
                                                 "SKELETON: chain.json: no animation 'dance'",
                                                 "SKELETON: chain.json: no track -1"}));
}

TEST_P(ChainPose, Queries) {
  EXPECT_EQ(pose.animationNames(), (std::vector<std::string>{"reach", "show", "spin", "steps", "wave"}));
  EXPECT_EQ(pose.slotNames(), (std::vector<std::string>{"body", "hand", "rose"}));
  EXPECT_EQ(pose.attachmentNames("hand"), (std::vector<std::string>{"fist", "hand"}));
  EXPECT_TRUE(pose.attachmentNames("tail").empty());
  // Tracks can be used with gaps: 0 and 1 are empty here. Track 3 was never set and counts as not
  // complete.
  pose.setAnimation(2, "steps", false);
  EXPECT_EQ(pose.trackAnimation(2), "steps");
  EXPECT_FALSE(pose.isTrackComplete(2));
  pose.update(1);
  EXPECT_TRUE(pose.isTrackComplete(2));
  EXPECT_FALSE(pose.isTrackComplete(3));
}

// The index picks the suffix of the test names, which GoogleTest requires to be unique, so a third
// layout would need a name of its own.
INSTANTIATE_TEST_SUITE_P(Skeleton, ChainPose, ::testing::Values(kChain38, kChain4x),
                         [](const auto& info) { return info.index == 0 ? "v38" : "v4x"; });

// All four children land at (0, 20), because the offset of 10 goes through the parent's full
// matrix in every mode. The mode changes only the first four numbers: "noScale" keeps the turn,
// "noRotationOrReflection" keeps the factor 2 and "onlyTranslation" keeps neither.
TEST(SkeletonPose, InheritModesTakeWhatTheySayFromTheParent) {
  // The parent is turned 90° and scaled 2; each child sits 10 along it.
  const char* json = R"({"skeleton": {"spine": "4.1.0"}, "bones": [
      {"name": "parent", "rotation": 90, "scaleX": 2, "scaleY": 2},
      {"name": "normal", "parent": "parent", "x": 10},
      {"name": "onlyTranslation", "parent": "parent", "x": 10, "transform": "onlyTranslation"},
      {"name": "noScale", "parent": "parent", "x": 10, "transform": "noScale"},
      {"name": "noRotationOrReflection", "parent": "parent", "x": 10, "inherit": "noRotationOrReflection"}]})";
  const SkeletonPose pose(SkeletonData::parse(json, nullptr, 1, "inherit.json"));
  const std::pair<const char*, Affine> expected[] = {
      {"normal", {0, 2, -2, 0, 0, 20}},
      {"onlyTranslation", {1, 0, 0, 1, 0, 20}},
      {"noScale", {0, 1, -1, 0, 0, 20}},
      {"noRotationOrReflection", {2, 0, 0, 2, 0, 20}},
  };
  for (const auto& [name, world] : expected) EXPECT_TRUE(affineNear(*pose.boneWorld(name), world)) << name;
}

TEST(SkeletonPose, ScaleAndShearKeysMultiplyAndAdd) {
  const char* json = R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root", "scaleX": 2, "shearY": 5}],
      "animations": {"pump": {"bones": {"root": {"scale": [{"x": 3, "y": 0.5}], "shear": [{"y": 10}]}}}}})";
  SkeletonPose pose(SkeletonData::parse(json, nullptr, 1, "pump.json"));
  // The only keys are at time 0 and setAnimation poses at once, so no update is needed. Scale
  // multiplies the set-up value (2 × 3 = 6, and an unset scaleY of 1 × 0.5), while shear adds to
  // it (5 + 10 = 15).
  pose.setAnimation(0, "pump", false);
  EXPECT_EQ(pose.boneLocal(0).scaleX, 6);
  EXPECT_EQ(pose.boneLocal(0).scaleY, 0.5f);
  EXPECT_EQ(pose.boneLocal(0).shearY, 15);
}

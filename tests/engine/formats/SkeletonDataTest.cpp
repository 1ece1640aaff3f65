/*
 * Parses skeleton JSON written in several layouts and checks that each ends up in the same
 * in-memory form. The row helpers flatten bones, slots and animations, so one comparison covers a
 * whole table and a failure prints both sides. Tests that pass no atlas look at what the JSON
 * alone decides: structure, sizes and curves. Animation values are read through sample(), whose
 * buffer needs one float for each value of the timeline. Content that is skipped shows up as log
 * lines, which several tests count.
 */
#include "engine/formats/SkeletonData.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tests/engine/formats/FormatsTestSupport.h"
#include "tests/engine/formats/SkeletonFixtures.h"

using namespace eng;
using namespace formats_test;

namespace {

using BoneRow = std::tuple<std::string, int, float, float, float, float, float>;  // name, parent, x, y, rot, sx, len
using SlotRow = std::tuple<std::string, int, float, float, int, SlotBlend, size_t>;  // name, bone, r, a, set-up, blend, n

// Keeps the order of d.bones, because a parent is an index into that same list.
std::vector<BoneRow> boneRows(const SkeletonData& d) {
  std::vector<BoneRow> out;
  for (const BoneData& b : d.bones)
    out.emplace_back(b.name, b.parent, b.setup.x, b.setup.y, b.setup.rotation, b.setup.scaleX, b.length);
  return out;
}

// Attachments are reduced to their number here; the tests look at single entries separately.
std::vector<SlotRow> slotRows(const SkeletonData& d) {
  std::vector<SlotRow> out;
  for (const SlotData& s : d.slots)
    out.emplace_back(s.name, s.bone, s.color.r, s.color.a, s.setupAttachment, s.blend, s.attachments.size());
  return out;
}

std::vector<std::pair<std::string, float>> durations(const SkeletonData& d) {
  std::vector<std::pair<std::string, float>> out;
  for (const AnimationData& a : d.animations) out.emplace_back(a.name, a.duration);
  return out;
}

// The parameter is the JSON text itself, so one test body holds both layouts to identical results.
class BothSkeletonLayouts : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(BothSkeletonLayouts, ReadBonesSlotsSkinAndAnimations) {
  LogCapture log;
  const auto atlas = TextureAtlas::parse(kAtlas4x, "chain.atlas");
  const auto data = SkeletonData::parse(GetParam(), atlas, 1, "chain.json");
  ASSERT_FALSE(data->empty());
  EXPECT_EQ(boneRows(*data), (std::vector<BoneRow>{{"root", -1, 10, 20, 90, 1, 0}, {"arm", 0, 50, 0, 0, 1, 40}}));
  // Colour bytes are divided by 255, so 128 gives 0.50196 and not 0.5. The rows are compared
  // exactly, so the expected value needs the same division.
  const float half = 128 / 255.0f;
  // The set-up column is an index into the slot's attachments. "rose" has -1: it owns an
  // attachment but shows none in the set-up pose.
  EXPECT_EQ(slotRows(*data), (std::vector<SlotRow>{{"body", 0, 1, 1, 0, SlotBlend::Normal, 1},
                                                   {"hand", 1, 1, half, 1, SlotBlend::Additive, 2},
                                                   {"rose", 1, 1, 1, -1, SlotBlend::Normal, 1}}));
  const AttachmentData& fist = data->slots[1].attachments[0];  // entries come sorted by key
  // Key and path differ for this entry, so a mix-up of the two would show. The final 2 is the
  // index of its region in the atlas.
  EXPECT_EQ(std::make_tuple(fist.key, fist.path, fist.region, fist.width, fist.height, fist.atlasRegion),
            std::make_tuple(std::string("fist"), std::string("hand-fist"), true, 20.f, 20.f, 2));
  EXPECT_EQ(data->slots[0].attachments[0].x, 5);
  EXPECT_EQ(data->slots[2].attachments[0].rotation, 90);
  // Object keys come back sorted by name.
  EXPECT_EQ(durations(*data), (std::vector<std::pair<std::string, float>>{
                                  {"reach", 1.5f}, {"show", 1}, {"spin", 0}, {"steps", 1}, {"wave", 1}}));
  EXPECT_EQ(data->bounds, Rect(-30, 0, 60, 100));
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

// Test names depend on the order of the values: kChain38 has to stay first to be called v38.
// Without this function gtest would name the tests by number.
INSTANTIATE_TEST_SUITE_P(Skeleton, BothSkeletonLayouts, ::testing::Values(kChain38, kChain4x),
                         [](const auto& info) { return info.index == 0 ? "v38" : "v4x"; });

TEST(SkeletonData, ScaleAppliesToLengthsPositionsAndSizesOnly) {
  const auto data = SkeletonData::parse(kChain4x, nullptr, 2, "chain.json");
  // Compared with the same bone at scale 1, x goes from 50 to 100 and length from 40 to 80, while
  // rotation and scaleX stay.
  EXPECT_EQ(boneRows(*data)[1], BoneRow("arm", 0, 100, 0, 0, 1, 80));
  EXPECT_EQ(data->slots[0].attachments[0].x, 10);
  EXPECT_EQ(data->slots[0].attachments[0].width, 80);
  EXPECT_EQ(data->slots[2].attachments[0].rotation, 90);
  // Two floats, since a translate timeline writes x and y.
  float v[2];
  ASSERT_TRUE(data->findAnimation("reach")->curves[0].sample(1.5f, v));
  EXPECT_EQ(v[0], 40);  // translate keys scale too
}

TEST(SkeletonData, LayoutBefore38KeepsSkinsInAnObject) {
  const char* json = R"({"skeleton": {"spine": "3.7.94"}, "bones": [{"name": "root"}],
    "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
    "skins": {"default": {"s": {"a": {"width": 4, "height": 2}}}, "other": {}}})";
  LogCapture log;
  const auto data = SkeletonData::parse(json, nullptr, 1, "old.json");
  ASSERT_EQ(data->slots.size(), 1u);
  // The set-up attachment still resolves by name, although no atlas supplies a region for it.
  EXPECT_EQ(data->slots[0].setupAttachment, 0);
  EXPECT_EQ(data->slots[0].attachments[0].width, 4);
  // One line for the other skin, one for the region the (missing) atlas lacks.
  EXPECT_EQ(log.lines.size(), 2u) << log.joined();
}

TEST(SkeletonData, SkippedContentGivesOneLinePerKindAndStillCountsForDuration) {
  const char* json = R"({"skeleton": {"spine": "4.2.11"}, "bones": [{"name": "root"}],
    "ik": [{"name": "leg", "bones": ["root"], "target": "root"}],
    "slots": [{"name": "cape", "bone": "root", "attachment": "cape"}, {"name": "hat", "bone": "root"}],
    "skins": [{"name": "default", "attachments": {
                 "cape": {"cape": {"type": "mesh", "uvs": [], "vertices": []}},
                 "hat": {"hat": {"type": "mesh"}, "cap": {"type": "clipping"}}}},
              {"name": "winter", "attachments": {}}],
    "events": {"step": {}},
    "animations": {"walk": {"drawOrder": [{"time": 0.2, "offsets": []}], "events": [{"time": 2.5, "name": "step"}],
                            "bones": {"root": {"inherit": [{"time": 0.1, "inherit": "noScale"}]}}}}})";
  LogCapture log;
  const auto data = SkeletonData::parse(json, nullptr, 1, "skip.json");
  ASSERT_FALSE(data->empty());
  // Every timeline in this animation is skipped, yet its length is the latest of their key times,
  // 0.2, 2.5 and 0.1.
  EXPECT_EQ(data->animations[0].duration, 2.5f);
  EXPECT_EQ(data->slots[0].setupAttachment, 0);  // kept as a name, drawn as nothing
  EXPECT_FALSE(data->slots[0].attachments[0].region);
  // Listed in the order the lines must arrive, sorted by kind. The two meshes, cape and hat, share
  // one line that names the first and counts the rest.
  const std::vector<std::string> kinds = {"bone inherit timelines", "clipping attachments", "drawOrder timelines",
                                          "events timelines", "ik constraints", "mesh attachments, not drawn ('cape' and 1 more)",
                                          "skins other than the default skin ('winter')"};
  // Stops on a wrong count, because the loop below indexes both lists together.
  ASSERT_EQ(log.lines.size(), kinds.size()) << log.joined();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(log.lines[i].rfind("SKELETON: skip.json: ", 0), 0u) << log.lines[i];
    EXPECT_NE(log.lines[i].find(kinds[i]), std::string::npos) << log.lines[i];
  }
}

TEST(SkeletonData, BezierCurvesInEveryNotationSampleTheSameMidPoint) {
  // Keys 20° at 1 s and 100° at 3 s; the time controls sit at the thirds (so the curve
  // parameter is linear in time) and the value controls at the start value: at the mid
  // point the value has gone 0.5³ = 1/8 of the way.
  const char* notations[] = {
      R"({"skeleton": {"spine": "3.7.94"}, "bones": [{"name": "root"}], "animations": {"ease": {"bones": {"root":
          {"rotate": [{"time": 1, "angle": 20, "curve": [0.3333333, 0, 0.6666667, 0]}, {"time": 3, "angle": 100}]}}}}})",
      R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}], "animations": {"ease": {"bones": {"root":
          {"rotate": [{"time": 1, "angle": 20, "curve": 0.3333333, "c3": 0.6666667, "c4": 0}, {"time": 3, "angle": 100}]}}}}})",
      R"({"skeleton": {"spine": "4.0.64"}, "bones": [{"name": "root"}], "animations": {"ease": {"bones": {"root":
          {"rotate": [{"time": 1, "value": 20, "curve": [1.6666667, 20, 2.3333333, 20]}, {"time": 3, "value": 100}]}}}}})",
  };
  for (const char* json : notations) {
    LogCapture log;
    const auto data = SkeletonData::parse(json, nullptr, 1, "ease.json");
    // Stops here if nothing was parsed, before the first animation is indexed.
    ASSERT_EQ(data->animations.size(), 1u) << log.joined();
    const CurveTimeline& rotate = data->animations[0].curves[0];
    float v = 0;
    // Before its first key a timeline has no value and sample() returns false; after the last key
    // it holds that key's value, as the check at 5 s shows.
    EXPECT_FALSE(rotate.sample(0.5f, &v)) << "before the first key";
    ASSERT_TRUE(rotate.sample(2, &v));
    EXPECT_NEAR(v, 30, 1e-3) << json;
    ASSERT_TRUE(rotate.sample(5, &v));
    EXPECT_EQ(v, 100);
  }
}

TEST(SkeletonData, AbsoluteCurvesOfTwoValueTimelinesCarryOneGroupPerValue) {
  // The first key leaves out time, x and y, which all read as 0. Its curve holds two control
  // points for x, then two for y. At 1 s x is half of 40, and y, with both controls at 0, has gone
  // 1/8 of 80, which is 10.
  const char* json = R"({"skeleton": {"spine": "4.1.0"}, "bones": [{"name": "root"}], "animations": {"move": {"bones":
      {"root": {"translate": [{"curve": [0.6666667, 13.333333, 1.3333333, 26.666667, 0.6666667, 0, 1.3333333, 0]},
                              {"time": 2, "x": 40, "y": 80}]}}}}})";
  const auto data = SkeletonData::parse(json, nullptr, 1, "move.json");
  ASSERT_EQ(data->animations.size(), 1u);
  float v[2];
  ASSERT_TRUE(data->animations[0].curves[0].sample(1, v));
  EXPECT_NEAR(v[0], 20, 1e-3);  // the x group is a straight line
  EXPECT_NEAR(v[1], 10, 1e-3);  // the y group eases in
}

// Every scene of the game drawn by both back ends and compared: the game is played twice the
// same way, once drawn by the software rasterizer and once by the GPU (Mesa's software GL),
// and the frames at the same moments must match within the back ends' tolerance. Render
// textures (level 2's paint layer, the photos) are drawn by the back end that draws the frame,
// so they are compared with it.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "gl/DriverLeaks.h"
#include "support/GameHarness.h"
#include "support/ImageCompare.h"
#include "support/LevelDriving.h"
#include "support/LevelFivePlay.h"
#include "support/LevelFourPlay.h"
#include "support/LevelOnePlay.h"
#include "support/LevelThreePlay.h"
#include "support/LevelTwoPlay.h"

namespace ts = testing_support;
using ts::GameHarness;

namespace {

// A way through the game that calls `shot` with a name at each moment to compare.
using Shot = std::function<void(const char* moment)>;
using Walk = void (*)(GameHarness&, const Shot&);

// Levels 3 and 5 have a camera; the photo is taken and shown over the level.
template <class View>
void photo(GameHarness& game, View* view, const Shot& shot) {
  ts::tapNode(game, *view->Camera_Btn);
  game.driver().wait(0.5 + 0.4);
  shot("with the photo open");
}

struct Chain {
  const char* name;
  Walk walk;
};

const Chain kChains[] = {
    {"Shell",
     [](GameHarness& game, const Shot& shot) {
       game.driver().wait(0.1);
       shot("loading screen");
       game.goToMainMenu();
       shot("main menu");
       game.goToLevelSelection();
       shot("level selection");
     }},
    {"Level1",
     [](GameHarness& game, const Shot& shot) {
       ts::level1::enter(game);
       shot("at its start");
       ts::level1::placeBook(game);
       ts::level1::dustTheRoom(game);
       shot("mid-play");
       ts::level1::tapTool(game, 3);
       game.driver().wait(1);
       shot("with the rose popup open");
     }},
    {"Level2",
     [](GameHarness& game, const Shot& shot) {
       ts::level2::enter(game);
       shot("at its start");
       ts::level2::brushTheMask(game);  // the paint layer, a render texture, drawn into
       shot("mid-play");
       ts::level2::playToTheEnd(game);
       shot("at its end");
     }},
    {"Level3",
     [](GameHarness& game, const Shot& shot) {
       ts::level3::enter(game);
       shot("at its start");
       ts::level3::dress(game, 1, 1);
       shot("mid-play");
       photo(game, ts::level3::view(game), shot);
     }},
    {"Level4",
     [](GameHarness& game, const Shot& shot) {
       ts::level4::enter(game);
       shot("at its start");
       ts::level4::makeBatter(game);
       shot("mid-play");
       ts::level4::playToTheEnd(game);
       shot("at its end");
     }},
    {"Level5",
     [](GameHarness& game, const Shot& shot) {
       ts::level5::enter(game);
       shot("at its start");
       ts::level5::decorate(game);
       shot("mid-play");
       ts::level5::openRingPopup(game);
       shot("with the ring popup open");
       ts::level5::assembleRing(game);
       photo(game, ts::level5::view(game), shot);
     }},
};

struct SceneCase {
  const Chain* chain;
  eng::Size size;
};

std::vector<SceneCase> cases() {
  std::vector<SceneCase> all;
  for (const Chain& chain : kChains)
    for (eng::Size size : {eng::Size{1024, 768}, eng::Size{1280, 720}}) all.push_back({&chain, size});
  return all;
}

class GameScenes : public ::testing::TestWithParam<SceneCase> {};

}  // namespace

TEST_P(GameScenes, BothBackEndsDrawTheSameFrames) {
  const SceneCase& c = GetParam();
  std::vector<std::pair<std::string, eng::Image>> software;
  {
    GameHarness game("", c.size);
    c.chain->walk(game, [&](const char* moment) { software.emplace_back(moment, game.driver().screenshot()); });
  }
  ASSERT_FALSE(software.empty());

  auto context = eng::gl::GlContext::createOffscreen();
  if (!context) GTEST_SKIP() << "no GL context on this machine";
  ts::keepGlDriverLoaded();
  auto gl = eng::gl::GlRenderer::create(eng::gl::GlContext::loader(), context->flavor());
  ASSERT_TRUE(gl);
  size_t next = 0;
  {
    GameHarness game("", c.size);
    game.engine().setDrawBackend(gl.get());  // before anything is drawn
    c.chain->walk(game, [&](const char* moment) {
      ASSERT_LT(next, software.size());
      ASSERT_EQ(software[next].first, moment);
      const eng::Image drawn = game.driver().screenshot();
      const auto d = ts::compareImages(software[next].second, drawn);
      EXPECT_TRUE(ts::withinTolerance(d)) << moment << ": " << d.describe();
      std::printf("%s %s at %gx%g: %s\n", c.chain->name, moment, c.size.width, c.size.height, d.describe().c_str());
      ++next;
    });
  }
  EXPECT_EQ(next, software.size());
}

INSTANTIATE_TEST_SUITE_P(Game, GameScenes, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                           return std::string(info.param.chain->name) + "At" +
                                  std::to_string(int(info.param.size.width)) + "x" +
                                  std::to_string(int(info.param.size.height));
                         });

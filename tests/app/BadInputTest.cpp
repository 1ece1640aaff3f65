// Input an unlucky player or a broken front end can produce: touches while the game is in
// the background, and points beyond float range. Neither may move the game on.

#include <gtest/gtest.h>

#include <limits>

#include "levels/view1/View1.h"
#include "support/GameHarness.h"
#include "support/LevelOnePlay.h"

using testing_support::GameHarness;
namespace level1 = testing_support::level1;

TEST(BadInput, ATapInTheBackgroundIsNotActedOnAfterTheReturn) {
  GameHarness game;
  auto* view = level1::enter(game);
  game.driver().background();
  level1::tapTool(game, 1);
  game.driver().keyBack();
  game.driver().foreground();
  game.driver().wait(1);
  EXPECT_EQ(view->Tool_Step, 0);
  EXPECT_EQ(game.sceneName(), "View1");
  level1::tapTool(game, 1);  // in the foreground the same tap works
  EXPECT_EQ(view->Tool_Step, 1);
}

// The book held and moved to an infinite point has a NaN box, which once met every box.
TEST(BadInput, TheBookDraggedToAnInfinitePointDoesNotReachTheShelf) {
  GameHarness game;
  auto* view = level1::enter(game);
  level1::tapTool(game, 1);
  ASSERT_EQ(view->Tool_Step, 1);
  const float inf = std::numeric_limits<float>::infinity();
  const eng::Vec2 book = testing_support::screenAt(game, 63, 45);
  game.driver().touchDown(book);
  game.driver().touchMove({inf, inf});
  game.driver().touchUp({inf, inf});  // dropped as well: the touch is still down
  game.driver().touchUp(book);
  game.driver().wait(1);
  EXPECT_EQ(view->Tool_Step, 1);
  game.driver().drag(book, testing_support::screenAt(game, 70, 424), 12);  // a real drag still places it
  EXPECT_EQ(view->Tool_Step, 2);
}

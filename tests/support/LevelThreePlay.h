#pragma once
// Level 3 driven only by touches and time, at any window size: the menu, the categories, the
// wardrobe lists (scrolled so that an item shows) and the camera with its photo.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "levels/view3/View3.h"
#include "support/GameHarness.h"
#include "support/LevelDriving.h"

namespace testing_support::level3 {

inline game::View3* view(GameHarness& game) { return game.layer<game::View3>(); }
inline game::View3* enter(GameHarness& game) { return enterLevel<game::View3>(game, 3); }

// The menu toggle, and the 0.8 s until it answers again (the fan-out takes 0.5 s).
inline void toggleMenu(GameHarness& game) {
  game.driver().tap(screenAt(game, 930, 74));
  game.driver().wait(0.8);
}

// Category `c` (1 dress … 4 shoes) from the open menu; its panel is in 1 s later, when the
// categories answer again.
inline void chooseCategory(GameHarness& game, int c) {
  tapNode(game, *view(game)->Main_Btn[c]);
  game.driver().wait(1);
}

inline eng::ScrollView* listOf(GameHarness& game, int c) {
  game::View3* v = view(game);
  eng::ScrollView* lists[5] = {nullptr, v->Dress_Scroll, v->Earring_Scroll, v->Nack_Scroll, v->Shoes_Scroll};
  return lists[c];
}

inline eng::Button* buttonOf(GameHarness& game, int c, int i) {
  game::View3* v = view(game);
  eng::Button** buttons[5] = {nullptr, v->Dress_Btn, v->Earring_Btn, v->Nack_Btn, v->Shoes_Btn};
  return buttons[c][i];
}

// Where the list's window is centred on the screen.
inline eng::Vec2 windowCentre(const eng::ScrollView& list) {
  const eng::Size s = list.getContentSize();
  return list.convertToWorldSpace({s.width / 2, s.height / 2});
}

// Drags the list of category `c` by `dy` screen points (up is positive, which scrolls further
// down the list): as many drags inside the window as it takes, in steps long enough that every
// one of them scrolls.
inline void scrollList(GameHarness& game, int c, float dy) {
  const eng::ScrollView& list = *listOf(game, c);
  const float most = 0.8f * (list.convertToWorldSpace({0, list.getContentSize().height}) - list.convertToWorldSpace({0, 0})).y;
  // A shorter drag could stay under the scroll threshold and press the button under it.
  for (float left = dy; std::fabs(left) >= 2 * eng::ScrollView::kScrollThreshold;) {
    const float step = std::clamp(left, -most, most);
    const eng::Vec2 from = windowCentre(list) - eng::Vec2(0, step / 2);
    game.driver().drag(from, from + eng::Vec2(0, step), std::max(1, int(std::fabs(step) / 12)));
    left -= step;
  }
}

// Scrolls the list so that item `i` lies in the middle of the window (as far as the list
// goes), then taps it.
inline void tapItem(GameHarness& game, int c, int i) {
  const float dy = windowCentre(*listOf(game, c)).y - centreOf(*buttonOf(game, c, i)).y;
  if (std::fabs(dy) > 60) scrollList(game, c, dy);
  tapNode(game, *buttonOf(game, c, i));
}

// From a closed menu: the menu, the category, then item `i` of its list.
inline void dress(GameHarness& game, int c, int i) {
  if (!view(game)->Main_Open) toggleMenu(game);
  if (view(game)->Panel_No != c) chooseCategory(game, c);
  tapItem(game, c, i);
}

// The camera tap, then the capture (next frame), the flash and the photo's arrival (0.5 s),
// and its 0.3 s shrink.
inline void takePhoto(GameHarness& game) {
  tapNode(game, *view(game)->Camera_Btn);
  game.driver().wait(0.5 + 0.4);
}

inline void closePhoto(GameHarness& game) {
  tapNode(game, *view(game)->photo.Close_Btn);
  game.driver().wait(0.6);
}

inline std::string photoPath(GameHarness& game, int n) {
  return game.engine().writablePath() + game::LevelPhoto::fileName(n);
}

// The bytes of saved photo n; empty when it is missing.
inline std::vector<uint8_t> savedBytes(GameHarness& game, int n) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(photoPath(game, n), error)) return {};
  std::ifstream file(photoPath(game, n), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Saved photo n, decoded; empty when it is missing.
inline eng::Image savedPhoto(GameHarness& game, int n) {
  const auto bytes = savedBytes(game, n);
  return bytes.empty() ? eng::Image() : eng::decodePng(bytes);
}

// The colour type of a PNG's header (6: RGB with alpha), or -1 for anything shorter.
inline int pngColourType(const std::vector<uint8_t>& png) { return png.size() > 25 ? png[25] : -1; }

}  // namespace testing_support::level3

#pragma once
// Level 2 design points and per-tool constants shared by the scene builder and the tools.

#include "engine/base/Math.h"

namespace game::view2 {

struct ToolSpec {
  const char* trayPicture;
  const char* heldPicture;
  eng::Vec2 tray;      // where the tray sprite lies (and hops)
  eng::Vec2 tip;       // Tool_Dummy relative to the finger, design points
  eng::Vec2 home;      // where the held tool flies when let go or done
  const char* loop;    // the looping sound while it works over the mask, or none
};

// [0] unused; 1 brush, 2 shower, 3 towel, 4 tweezers, 5 steamer.
inline constexpr ToolSpec kTools[6] = {
    {},
    {"V2_Panel_Brush.png", "V2_Use_Brush.png", {112, 118}, {0, 70}, {100, 84}, "face-mask-sponge.mp3"},
    {"V2_Panel_Shower.png", "V2_Use_Shower.png", {249, 174}, {20, 130}, {267, 111}, "shower.mp3"},
    {"V2_Panel_Towel.png", "V2_Use_Towel.png", {445, 100}, {0, 0}, {445, 118}, "water-clean.mp3"},
    {"V2_Panel_Pluker.png", "V2_Use_Pluker_1.png", {667, 107}, {110, 110}, {624, 85}, nullptr},
    {"V2_Panel_Stemer.png", "V2_Use_Stemer.png", {916, 187}, {0, 90}, {913, 88}, "Steam.mp3"},
};

// The hidden points of the mask that the brush must touch, in this order ([0] unused).
inline constexpr eng::Vec2 kSamplePoints[87] = {
    {},
    {544, 547}, {551, 555}, {557, 564}, {568, 570}, {580, 574}, {592, 577}, {604, 578}, {617, 578},
    {631, 576}, {643, 575}, {654, 573}, {667, 569}, {677, 563}, {682, 557}, {677, 557}, {668, 557},
    {658, 559}, {647, 564}, {632, 566}, {620, 567}, {607, 564}, {592, 565}, {579, 561}, {569, 557},
    {582, 552}, {594, 553}, {606, 552}, {617, 553}, {630, 553}, {643, 554}, {602, 545}, {614, 543},
    {624, 542}, {609, 536}, {619, 534}, {614, 525}, {613, 513}, {614, 502}, {614, 490}, {615, 480},
    {588, 475}, {577, 475}, {564, 475}, {551, 475}, {553, 464}, {557, 450}, {564, 460}, {575, 464},
    {569, 450}, {568, 442}, {579, 441}, {575, 433}, {585, 432}, {584, 425}, {594, 425}, {595, 416},
    {603, 420}, {606, 412}, {615, 420}, {618, 413}, {625, 421}, {630, 416}, {635, 426}, {639, 423},
    {644, 433}, {647, 429}, {652, 442}, {657, 438}, {654, 454}, {662, 450}, {665, 447}, {658, 467},
    {664, 461}, {672, 456}, {660, 476}, {669, 479}, {678, 482}, {685, 483}, {689, 475}, {685, 467},
    {680, 460}, {672, 468}, {679, 472}, {548, 465}, {559, 466}, {555, 454},
};

struct DropSpec {
  eng::Vec2 at;   // rest position; each drop drips 20 below it and comes back
  double pause;   // seconds between one drip and the next
};

inline constexpr DropSpec kDropSpots[8] = {
    {},
    {{582, 559}, 0.5}, {{636, 561}, 0.8}, {{614, 492}, 1.5}, {{563, 475}, 2},
    {{664, 474}, 1.8}, {{577, 442}, 1.3}, {{627, 426}, 0.8},
};

inline constexpr eng::Vec2 kBrowSpots[4] = {{}, {548, 537}, {575, 537}, {639, 531}};
inline constexpr const char* kBrowPictures[4] = {nullptr, "V2_Eyebrow_1.png", "V2_Eyebrow_4.png", "V2_Eyebrow_1.png"};

inline constexpr eng::Vec2 kFace{543, 224};       // every character layer
inline constexpr eng::Vec2 kMask{611, 501};
inline constexpr eng::Vec2 kSparkle{611, 489};    // the burst when a task is done
inline constexpr eng::Vec2 kOffScreen{100000, 100000};

}  // namespace game::view2

#include "tools/assetgen/Pictures.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/assetgen/Canvas.h"

namespace assetgen {
namespace {

struct Painting {
  Canvas& canvas;
  std::string label;
  Rgba colour;
  const eng::Font* font;
  float w, h;

  Box full() const { return {0, 0, w, h}; }
  Rgba dark() const { return shade(colour, 0.55f); }
  Rgba ink() const { return textColourOn(colour); }
  void text(Box area, Rgba c, float maxSize = 36) const { drawLabel(canvas, font, label, area, c, maxSize); }
  // A box given by its centre in design points (y up from the picture's bottom edge).
  Box centred(float cx, float cy, float bw, float bh) const {
    return {cx - bw / 2, canvas.rowFromBottom(cy + bh / 2), bw, bh};
  }
  // A box given in the coordinates of a reference size (e.g. the 640x920 character layers),
  // scaled to this picture so a changed size keeps the layout.
  Box ref(float refW, float refH, float x, float y, float bw, float bh) const {
    const float sx = w / refW, sy = h / refH;
    return {x * sx, y * sy, bw * sx, bh * sy};
  }
};

int trailingNumber(const std::string& label) {
  size_t i = label.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(label[i - 1]))) --i;
  return i < label.size() ? std::atoi(label.c_str() + i) : 1;
}

// The default: opaque colour, darker 2-pixel border, the name in the middle.
void solid(const Painting& p) {
  p.canvas.fill(p.colour);
  p.canvas.strokeRect(p.full(), 2, p.dark());
  p.text(p.full().inset(4), p.ink());
}

void ellipse(const Painting& p, Rgba fillColour) {
  p.canvas.fillEllipse(p.full(), fillColour);
  p.canvas.fillRing(p.full(), 2, p.dark());
  p.text(p.full().inset(std::min(p.w, p.h) * 0.16f), textColourOn(fillColour));
}
void ellipseSolid(const Painting& p) { ellipse(p, p.colour); }
// Dust fades while it is wiped; it starts slightly see-through, like dust.
void dustSpot(const Painting& p) { ellipse(p, withAlpha(p.colour, 215)); }

// Load_BG: the bar, its background and the percentage label lie under the background, so
// it has fully transparent windows over them (positions in design points on a 1024x768
// screen, where the picture covers the screen exactly).
void loadingBackground(const Painting& p) {
  p.canvas.fill(p.colour);
  p.canvas.strokeRect(p.full(), 2, p.dark());
  const float sx = p.w / 1024, sy = p.h / 768;
  const Box windows[] = {p.centred(508 * sx, 165 * sy, 620, 64), p.centred(512 * sx, 384 * sy, 160, 50)};
  for (const Box& b : windows) {
    p.canvas.strokeRect(b.inset(-2), 2, p.dark());
    p.canvas.clearRect(b);
  }
  p.text({0, 40, p.w, 90}, p.ink(), 48);
}

// A ring with a see-through middle and corners: the loading ring turns over the
// percentage label; the marker dot makes the turning visible.
void ring(const Painting& p, bool labelInMiddle) {
  const float t = std::max(6.f, std::min(p.w, p.h) * 0.12f);
  p.canvas.fillRing(p.full(), t, p.colour);
  p.canvas.fillRing(p.full(), 2, p.dark());
  p.canvas.fillRing(p.full().inset(t - 2), 2, p.dark());
  p.canvas.fillEllipse({p.w / 2 - t * 0.35f, t * 0.15f, t * 0.7f, t * 0.7f}, shade(p.colour, 1.6f));
  if (labelInMiddle)
    p.text(p.full().inset(t + 2), p.dark());
  else
    p.text({p.w * 0.22f, p.h - t, p.w * 0.56f, t}, p.ink());
}
void loadingRing(const Painting& p) { ring(p, false); }
void markerRing(const Painting& p) { ring(p, true); }

// The loading frames sit over the percentage label (local rows 16-66 of 120), so they draw
// only in a strip below it; the dot moves from frame to frame.
void loadingFrame(const Painting& p) {
  const Box strip = p.ref(120, 120, 2, 70, 116, 48);
  p.canvas.fillRect(strip, withAlpha(p.colour, 200));
  p.canvas.strokeRect(strip, 2, p.dark());
  const int frame = trailingNumber(p.label);
  const float d = strip.h * 0.45f;
  const float x = strip.x + 4 + float((frame - 1) % 5) * (strip.w - 8 - d) / 4;
  p.canvas.fillEllipse({x, strip.y + 3, d, d}, shade(p.colour, 1.7f));
  p.text({strip.x + 2, strip.y + d + 4, strip.w - 4, strip.h - d - 6}, p.ink());
}

// transparent_bg.png: a semi-transparent black backdrop that dims what is behind a popup.
void dimBackdrop(const Painting& p) {
  p.canvas.fill({0, 0, 0, 150});
  p.canvas.strokeRect(p.full(), 2, {0, 0, 0, 230});
  p.text(p.full().inset(p.h * 0.4f), {255, 255, 255, 160}, 40);
}

// frame.png: a decorative border around a transparent centre (drawn into photos).
void photoFrame(const Painting& p) {
  const float band = std::max(8.f, std::min(p.w, p.h) * 0.05f);
  p.canvas.fill(p.colour);
  p.canvas.clearRect(p.full().inset(band));
  p.canvas.strokeRect(p.full(), 2, p.dark());
  p.canvas.strokeRect(p.full().inset(band - 2), 2, p.dark());
  p.text({band, p.h - band, p.w - 2 * band, band}, p.ink());
}

// flash.png: plain white; the game fades it out.
void whiteFlash(const Painting& p) { p.canvas.fill({255, 255, 255, 255}); }

// CloseSelected.png: a hidden hit area, never meant to be seen.
void invisible(const Painting&) {}

// Main_Brush_1.png: a soft round brush, opaque in the middle, fading at the edge.
void softBrush(const Painting& p) { p.canvas.fillSoftDot(p.full(), 0.5f, p.colour); }

// Shadows lie under objects: a dark see-through ellipse.
void shadow(const Painting& p) {
  p.canvas.fillEllipse(p.full(), {0, 0, 0, 110});
  p.text(p.full().inset(std::min(p.w, p.h) * 0.15f), {255, 255, 255, 170});
}

// Outlines where a part belongs: a faint fill inside a strong edge.
void outline(const Painting& p) {
  p.canvas.fillRect(p.full(), withAlpha(p.colour, 70));
  p.canvas.strokeRect(p.full(), 3, p.dark());
  p.text(p.full().inset(5), p.dark());
}

// A lit window: see-through light.
void glow(const Painting& p) {
  const Rgba light = shade(p.colour, 1.5f);
  p.canvas.fill(withAlpha(light, 170));
  p.canvas.strokeRect(p.full(), 2, withAlpha(p.dark(), 220));
  p.text(p.full().inset(6), textColourOn(light));
}

// The front of a bowl or tin: only its lower half is wall, so the contents drawn between
// the back and the front show above it.
void containerFront(const Painting& p) {
  const Box wall{0, p.h * 0.5f, p.w, p.h * 0.5f};
  p.canvas.fillRect(wall, p.colour);
  p.canvas.strokeRect(wall, 2, p.dark());
  p.text(wall.inset(3), p.ink());
}

// Contents of a bowl or tin (grown from scale 0): an ellipse in the middle, transparent
// around it so the back of the container shows. Animation frames get a turning dot.
void contents(const Painting& p, bool turningDot) {
  const Box body{p.w * 0.08f, p.h * 0.2f, p.w * 0.84f, p.h * 0.52f};
  p.canvas.fillEllipse(body, p.colour);
  p.canvas.fillRing(body, 2, p.dark());
  if (turningDot) {
    const float angle = float(trailingNumber(p.label)) * 0.7f;
    const float d = body.h * 0.25f;
    p.canvas.fillEllipse({body.cx() + std::cos(angle) * body.w * 0.3f - d / 2,
                          body.cy() + std::sin(angle) * body.h * 0.3f - d / 2, d, d},
                         shade(p.colour, 1.7f));
  }
  p.text(body.inset(body.h * 0.18f), p.ink());
}
void plainContents(const Painting& p) { contents(p, false); }
void animatedContents(const Painting& p) { contents(p, true); }

// Lit bulbs over the string of lights: dots on a transparent strip.
void bulbs(const Painting& p) {
  const float d = p.h * 0.45f;
  const int count = std::max(1, int(p.w / (d * 2.2f)));
  const float step = p.w / float(count);
  const Rgba lit = shade(p.colour, 1.6f);
  for (int i = 0; i < count; ++i) {
    const Box b{step * (float(i) + 0.5f) - d / 2, p.h / 2 - d / 2, d, d};
    p.canvas.fillEllipse(b, lit);
    p.canvas.fillRing(b, 2, p.dark());
  }
  p.text({0, p.h * 0.78f, p.w, p.h * 0.22f}, p.dark());
}

// The hint hand points down: palm above, one finger down to the bottom-centre fingertip.
void pointingHand(const Painting& p) {
  const Box palm{p.w * 0.1f, 2, p.w * 0.8f, p.h * 0.56f};
  const float fw = p.w * 0.26f;
  const Box finger{p.w / 2 - fw / 2, p.h * 0.5f, fw, p.h * 0.5f - fw / 2};
  const Box tip{finger.x, p.h - fw, fw, fw};
  for (const Box& b : {palm, finger}) p.canvas.fillRect(b, p.colour);
  p.canvas.fillEllipse(tip, p.colour);
  p.canvas.strokeRect(palm, 2, p.dark());
  p.canvas.fillRect({finger.x, finger.y + 2, 2, finger.h}, p.dark());
  p.canvas.fillRect({finger.x + fw - 2, finger.y + 2, 2, finger.h}, p.dark());
  p.canvas.fillEllipse({p.w / 2 - 3, p.h - 6, 6, 6}, p.dark());  // the fingertip
  p.text(palm.inset(4), p.ink());
}

// A pattern overlay the size of the diary: a patterned edge around a lightly tinted
// middle, so the diary's lines stay readable under it.
void patternOverlay(const Painting& p) {
  const float band = std::max(10.f, std::min(p.w, p.h) * 0.08f);
  p.canvas.fill(withAlpha(p.colour, 40));
  const Rgba light = shade(p.colour, 1.5f);
  const float cell = band / 2;
  for (float y = 0; y < p.h; y += cell)
    for (float x = 0; x < p.w; x += cell) {
      const bool inBand = x < band || y < band || x + cell > p.w - band || y + cell > p.h - band;
      if (!inBand) continue;
      const bool odd = (int(x / cell) + int(y / cell)) % 2 != 0;
      p.canvas.fillRect({x, y, cell, cell}, odd ? p.colour : light);
    }
  p.canvas.strokeRect(p.full(), 2, p.dark());
  p.text({band, band, p.w - 2 * band, band * 1.5f}, p.dark());
}

// The five 640x920 character layers of level 2 register at one point; the face is near
// (388, 190) from the top-left. Only the body layer is opaque; the others carry their
// feature on a transparent picture, and the hair keeps clear of the face mask (x 293-483,
// rows 78-288), which the player uncovers beneath it.
constexpr float kCharW = 640, kCharH = 920;
void characterBody(const Painting& p) {
  p.canvas.fill(p.colour);
  p.canvas.strokeRect(p.full(), 2, p.dark());
  const Box face = p.ref(kCharW, kCharH, 293, 78, 190, 210);
  p.canvas.fillEllipse(face, shade(p.colour, 1.45f));
  p.canvas.fillRing(face, 2, p.dark());
  p.text(p.ref(kCharW, kCharH, 16, 120, 210, 160), p.ink(), 40);  // left of the hair, above the tray
}
void characterEyes(const Painting& p) {
  for (float x : {331.f, 401.f}) {
    const Box eye = p.ref(kCharW, kCharH, x, 160, 36, 20);
    p.canvas.fillEllipse(eye, {250, 250, 250, 255});
    p.canvas.fillRing(eye, 2, p.dark());
    p.canvas.fillEllipse(p.ref(kCharW, kCharH, x + 12, 164, 12, 12), p.dark());
  }
  p.text(p.ref(kCharW, kCharH, 300, 182, 170, 16), p.dark());
}
void characterLiner(const Painting& p) {
  for (float x : {327.f, 397.f}) p.canvas.fillRect(p.ref(kCharW, kCharH, x, 154, 44, 5), p.dark());
  p.text(p.ref(kCharW, kCharH, 300, 136, 170, 16), p.dark());
}
void characterHair(const Painting& p) {
  const Box parts[] = {p.ref(kCharW, kCharH, 236, 8, 304, 66), p.ref(kCharW, kCharH, 236, 60, 52, 260),
                       p.ref(kCharW, kCharH, 488, 60, 52, 260)};
  for (const Box& b : parts) p.canvas.fillRect(b, p.colour);
  for (const Box& b : parts) p.canvas.strokeRect(b, 2, p.dark());
  p.text(parts[0].inset(6), p.ink());
}
void characterHand(const Painting& p) {
  const Box hand = p.ref(kCharW, kCharH, 312, 394, 90, 110);
  p.canvas.fillEllipse(hand, p.colour);
  p.canvas.fillRing(hand, 2, p.dark());
  p.text(hand.inset(12), p.ink());
}

using Painter = void (*)(const Painting&);

// The special cases, by name. Everything else is `solid`.
const std::map<std::string, Painter, std::less<>>& specialCases() {
  static const std::map<std::string, Painter, std::less<>> table = [] {
    std::map<std::string, Painter, std::less<>> t = {
        {"Load_BG.png", loadingBackground},
        {"Load_Circle.png", loadingRing},
        {"Loadinddot.png", ellipseSolid},
        {"transparent_bg.png", dimBackdrop},
        {"frame.png", photoFrame},
        {"flash.png", whiteFlash},
        {"CloseSelected.png", invisible},
        {"Main_Brush_1.png", softBrush},
        {"hand_indic.png", pointingHand},
        {"indic.png", markerRing},
        {"V1_Right_Mark.png", ellipseSolid},
        {"V1_Pattern_Used.png", patternOverlay},
        {"V2_Char.png", characterBody},
        {"V2_Char_Eyeball.png", characterEyes},
        {"V2_Char_liner.png", characterLiner},
        {"V2_Char_Hair.png", characterHair},
        {"V2_Char_Hand.png", characterHand},
        {"waterdrops.png", ellipseSolid},
        {"V4_Bowel_Shdow.png", shadow},
        {"V4_Panel_Water_Shdow.png", shadow},
        {"V4_Bowel_Front.png", containerFront},
        {"V4_CB_Front.png", containerFront},
        {"V4_Bowel_Flour.png", plainContents},
        {"V4_Bowel_Baking.png", plainContents},
        {"V4_Bowel_Suger.png", plainContents},
        {"V4_Bowel_Butter.png", plainContents},
        {"V4_Bowel_egg.png", plainContents},
        {"V4_Bowel_Milk.png", plainContents},
        {"V4_CB_Lqd.png", plainContents},
        {"V4_CB_Ck.png", plainContents},
        {"V4_Use_Oven_4.png", glow},
        {"V5_Light_2.png", bulbs},
    };
    for (int i = 1; i <= 5; ++i) t["Load_anim_" + std::to_string(i) + ".png"] = loadingFrame;
    for (int i = 1; i <= 4; ++i) t["V1_Dust_" + std::to_string(i) + ".png"] = dustSpot;
    for (int i = 1; i <= 10; ++i) t["V4_Mix_Anim_" + std::to_string(i) + ".png"] = animatedContents;
    for (int i = 1; i <= 3; ++i) t["V5_RP_Shdow_" + std::to_string(i) + ".png"] = outline;
    return t;
  }();
  return table;
}

}  // namespace

eng::Image paintPicture(std::string_view name, int width, int height, const eng::Font* font) {
  Canvas canvas(width, height);
  if (canvas.image().empty()) return canvas.takeImage();
  const Painting p{canvas, labelFor(name), colourForName(name), font, float(width), float(height)};
  const auto& table = specialCases();
  const auto it = table.find(name);
  (it == table.end() ? solid : it->second)(p);
  return canvas.takeImage();
}

}  // namespace assetgen

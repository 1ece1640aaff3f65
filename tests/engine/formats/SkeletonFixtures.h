#pragma once
// Hand-written skeleton and atlas files. The two chain skeletons describe the same rig in
// the 3.8 and the 4.x layouts; the two atlases the same page in the 3.x and 4.x layouts.
//
// Rig: "root" at (10, 20) turned 90° counter-clockwise, "arm" 50 along it. Animations:
//   wave   root +0 → +90 over 1 s, linear      reach  arm x +0 → +20 from 0.5 s to 1.5 s
//   show   rose slot: "rose" at 0.5 s, none at 1 s
//   steps  arm +0 → +60 over 1 s, stepped      spin   root −90, one key at 0

namespace formats_test {

inline constexpr const char* kChain38 = R"({
  "skeleton": {"hash": "abc", "spine": "3.8.99", "x": -30, "y": 0, "width": 60, "height": 100},
  "bones": [
    {"name": "root", "x": 10, "y": 20, "rotation": 90},
    {"name": "arm", "parent": "root", "length": 40, "x": 50}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "arm", "color": "ff000080", "attachment": "hand", "blend": "additive"},
    {"name": "rose", "bone": "arm"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"body": {"x": 5, "width": 40, "height": 20}},
    "hand": {"hand": {"width": 12, "height": 6}, "fist": {"path": "hand-fist", "width": 20, "height": 20}},
    "rose": {"rose": {"width": 8, "height": 16, "rotation": 90}}
  }}],
  "animations": {
    "wave": {"bones": {"root": {"rotate": [{"angle": 0}, {"time": 1, "angle": 90}]}}},
    "reach": {"bones": {"arm": {"translate": [{"time": 0.5}, {"time": 1.5, "x": 20}]}}},
    "show": {"slots": {"rose": {"attachment": [{"time": 0.5, "name": "rose"}, {"time": 1, "name": null}]}}},
    "steps": {"bones": {"arm": {"rotate": [{"curve": "stepped"}, {"time": 1, "angle": 60}]}}},
    "spin": {"bones": {"root": {"rotate": [{"angle": -90}]}}}
  }
})";

inline constexpr const char* kChain4x = R"({
  "skeleton": {"hash": "abc", "spine": "4.1.24", "x": -30, "y": 0, "width": 60, "height": 100},
  "bones": [
    {"name": "root", "x": 10, "y": 20, "rotation": 90},
    {"name": "arm", "parent": "root", "length": 40, "x": 50}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "arm", "color": "ff000080", "attachment": "hand", "blend": "additive"},
    {"name": "rose", "bone": "arm"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"body": {"x": 5, "width": 40, "height": 20}},
    "hand": {"hand": {"width": 12, "height": 6}, "fist": {"path": "hand-fist", "width": 20, "height": 20}},
    "rose": {"rose": {"width": 8, "height": 16, "rotation": 90}}
  }}],
  "animations": {
    "wave": {"bones": {"root": {"rotate": [{}, {"time": 1, "value": 90}]}}},
    "reach": {"bones": {"arm": {"translate": [{"time": 0.5}, {"time": 1.5, "x": 20}]}}},
    "show": {"slots": {"rose": {"attachment": [{"time": 0.5, "name": "rose"}, {"time": 1, "name": null}]}}},
    "steps": {"bones": {"arm": {"rotate": [{"curve": "stepped"}, {"time": 1, "value": 60}]}}},
    "spin": {"bones": {"root": {"rotate": [{"value": -90}]}}}
  }
})";

// Regions: body 40×20; hand 12×6 packed rotated; hand-fist trimmed from 10×10 to 6×4 at
// offset (1, 2); rose 8×16.
inline constexpr const char* kAtlas3x = R"(
chain.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 40, 20
  orig: 40, 20
  offset: 0, 0
  index: -1
hand
  rotate: true
  xy: 40, 0
  size: 12, 6
  orig: 12, 6
  offset: 0, 0
  index: -1
hand-fist
  rotate: false
  xy: 0, 30
  size: 6, 4
  orig: 10, 10
  offset: 1, 2
  index: -1
rose
  rotate: false
  xy: 50, 20
  size: 8, 16
  orig: 8, 16
  offset: 0, 0
  index: -1
)";

inline constexpr const char* kAtlas4x = "chain.png\n"
                                        "\tsize: 64, 64\n"
                                        "\tfilter: Linear, Linear\n"
                                        "\tpma: true\n"
                                        "body\n"
                                        "\tbounds: 0, 0, 40, 20\n"
                                        "hand\n"
                                        "\tbounds: 40, 0, 12, 6\n"
                                        "\trotate: 90\n"
                                        "hand-fist\n"
                                        "\tbounds: 0, 30, 6, 4\n"
                                        "\toffsets: 1, 2, 10, 10\n"
                                        "rose\n"
                                        "\tbounds: 50, 20, 8, 16\n";

}  // namespace formats_test

#pragma once
// The photo feature of the levels with a camera (levels 3 and 5). A tap on the camera button
// captures the level layer, without the buttons and panels the level names but inside a
// decorative frame, into "screenshot<SNAP>.png" in the writable directory; the screen flashes,
// and half a second later the saved file is shown at 70 % over a dimmed backdrop, with a share
// button (the game's title and store page, through the host) and a close button that sends
// the photo off the right edge and gives the level back; the camera answers again once the
// photo is off the screen. Photos are numbered on from the highest one already saved, so none
// is ever written over. A photo that cannot be saved or read back is logged once and shown
// not at all: the level answers again at once and the game goes on without it.
//
// A level owns one LevelPhoto and plugs it in from its own code:
//
//   builder       addPhotoNodes()        where the backdrop, frame and flash belong in its order
//                 startCameraWobble()    after setSettingPanel(), which builds Camera_Btn
//                 hideDuringCapture()    the level's buttons, panels and lists (nulls are skipped)
//                 disableDuringPhoto()   the level's item lists
//   touch began   cameraTouched(p)       inside the block the frame gates (frameBranchesOpen())
//                 photoTouched(world)    on every touch, after that block
//
// The photo state is the camera button's opacity: 255 idle, 254 from the camera tap until the
// close tap. The frame's default frameBranchesOpen() reads exactly that, so a level whose main
// block only needs that gate has nothing to override.
//
// Ownership: the nodes belong to the level layer's scene graph (the photo's buttons to the
// photo); this object keeps plain pointers and must not outlive the layer (make it a member).
// The call-backs run as one-shot timers of the layer, keys "createScreenshot", "setFrame" and
// "photoDeparting", and die with it.

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "platform/GameContext.h"

namespace game {

class LevelLayer;

class LevelPhoto {
 public:
  LevelPhoto(LevelLayer& level, GameContext& context);

  // Adds the backdrop (z 90, scale 0), the frame (z 101, hidden) and the flash (z 150,
  // opacity 0) to the layer, all at the design centre (512, 384), scaled by the ratios.
  void addPhotoNodes();
  // The camera's wobble: a 2 s rest, then seven 0.1 s squeezes; for ever.
  void startCameraWobble();
  // Nodes set invisible while the layer is drawn into the photo; their visibility is put back
  // afterwards. The backdrop and the flash are always hidden, and need not be listed.
  void hideDuringCapture(std::vector<eng::Node*> nodes);
  // Lists whose buttons ignore touches from the camera tap to the close tap.
  void disableDuringPhoto(std::vector<eng::ScrollView*> lists);

  // The camera branch of touch began; `p` in the layer's space. Starts a photo when `p` lies on
  // the camera button and answers whether it did. Call it only while the level's main block
  // runs (no photo under way, and whatever else the level gates on).
  bool cameraTouched(eng::Vec2 p);
  // The share and close branches of touch began, whenever a photo exists, whatever the camera
  // shows; `world` is the touch location.
  void photoTouched(eng::Vec2 world);

  // One-shot timer call-backs; `dt` is ignored.
  void createScreenshot(float dt);  // captures and saves, flashes, then setFrame after 0.5 s
  void setFrame(float dt);          // shows the file just saved

  // A photo is being taken or shown (the camera's opacity is not 255).
  bool underWay() const;
  // A closed photo is still sliding off the screen; the camera waits for it.
  bool departing() const;
  // "screenshot<n>.png", the name photo n is saved under in the writable directory.
  static std::string fileName(int n);

  eng::Sprite* Popup_BG = nullptr;     // dims the level behind the photo; shown by scale, hidden by scale 0
  eng::Sprite* Photo_Frame = nullptr;  // drawn only into the capture
  eng::Sprite* Flash = nullptr;        // white flash after a capture
  eng::Sprite* Photo = nullptr;        // the last saved file; none until the first photo
  eng::Sprite* Close_Btn = nullptr;    // child of Photo
  eng::Sprite* Share_Btn = nullptr;    // child of Photo

 private:
  eng::Sprite* addCentred(const char* picture, int z);
  void showBackdrop();
  void setListsEnabled(bool on);
  void share();
  void close();
  // The backdrop away, the lists and the camera answering again: after a close or a failure.
  void giveLevelBack();
  // The saved file as a picture; an unreadable file is logged and gives nothing.
  std::shared_ptr<eng::Texture> loadSaved(const std::string& path) const;

  LevelLayer& level_;
  GameContext& context_;
  std::vector<eng::Node*> hidden_;
  std::vector<eng::ScrollView*> lists_;
};

}  // namespace game

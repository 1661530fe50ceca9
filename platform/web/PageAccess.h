#pragma once
// The page's way to play without a mouse, as the window's: the glove
// (platform/access/Glove.h) moved by the keyboard's arrows and the browser's
// gamepads, Space or a pad's A held as its finger, a pad's B or Back as the
// back key, and one-button mode's player pressed by Space, Enter or A. The
// glove's touches take the finger's road (the host's windows, then the game)
// through the page's pointer, and the glove is drawn over everything.
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/access/Glove.h"
#include "platform/access/GloveNodes.h"
#include "platform/access/PointerSwitches.h"
#include "platform/access/StepPlayer.h"
#include "platform/web/GamepadPoll.h"

namespace platform {

// A key of the browser's (KeyboardEvent.key) in the glove's words.
AccessKey accessKeyOfPage(const char* key);

class PageAccess final : public PointerSwitches {
 public:
  // A touch of the glove's at a point of the picture (page pixels from its
  // top left corner).
  using Send = std::function<void(eng::TouchPhase, eng::Vec2)>;
  // The back key (released).
  using Back = std::function<void()>;

  // Loads the glove's pictures from the asset root. Without a player,
  // one-button mode cannot come on.
  PageAccess(StepPlayer* player, Send send, Back back);
  ~PageAccess();
  PageAccess(const PageAccess&) = delete;
  PageAccess& operator=(const PageAccess&) = delete;

  // The picture's size on the page, in page pixels.
  void setPicture(eng::Size size);

  void setOneButton(bool on) override;
  void setLargerPointer(bool on) override;

  // A key pressed or let go; true when it is the glove's or the one
  // button's (the page then does nothing else with it, as scrolling).
  bool key(AccessKey key, bool down, bool repeat);
  // The real mouse or a finger at a point of the picture.
  void pointerAt(eng::Vec2 inPicture, bool isTouch);
  // Once a frame, before the game's: the pads, the glove's motion and the
  // step being played.
  void frame(double dt);
  void draw(eng::DrawList& list);

  const Glove& glove() const { return glove_; }

 private:
  void send(const std::vector<GloveTouch>& touches);
  void pollPads();
  void showCursor();

  StepPlayer* player_;
  Send send_;
  Back back_;
  Glove glove_;
  GloveNodes nodes_;
  GamepadPoll pads_;
  std::vector<GloveTouch> made_;
  std::vector<PadChange> changes_;
  bool oneButton_ = false;
  bool largerPointer_ = false;
  bool cursorHidden_ = false;
  bool padsMissing_ = false;
};

}  // namespace platform

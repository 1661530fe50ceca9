#pragma once
// The desktop host's windows drawn over the game, for any platform: the demo
// banner, the demo interstitial card, the exit dialog, the parental gate
// before a store link or the grown-ups' corner, the corner's card and its
// about card. While a modal one shows it takes every pointer and key event
// (the game sees none, except the release of a press it already had); the
// banner takes only the presses that land on it. The platform turns its own
// events into the calls below.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/DesktopHost.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "platform/host/CornerPictures.h"

namespace eng {
class Sprite;
class Texture;
}  // namespace eng

namespace platform {

// A released key, as the host's windows understand it.
enum class HostKey { Back, Enter, Digit, Other };

// What a button of the host's windows answers when a press begins and ends on
// it. A gate key carries its digit, a chore's frame its chore.
enum class HostButton {
  InterstitialClose,
  Leave,
  Stay,
  GateClose,
  GateKey,
  OneButton,
  LargerPointer,
  ReducedMotion,
  Language,
  Music,
  Sounds,
  VolumeDown,
  VolumeUp,
  Fullscreen,
  About,
  CornerClose,
  GoOn,
  Chore,
  AboutClose,
  Classroom,
  HideStore,
  RestTime,
  Diary,
  DiaryClear,
  Help,
  CardClose,
};

class HostOverlay {
 public:
  // Loads each window's pictures from the asset root when the window first
  // opens. `chores` are the pictures the corner shows for the host's chores.
  explicit HostOverlay(bridge::DesktopHost& host, std::vector<ChorePicture> chores = {});
  // Turns the platform's full screen on or off when the corner's switch is
  // pressed; without one the switch only changes the setting.
  void setFullscreenSwitch(std::function<void(bool on)> apply) { fullscreen_ = std::move(apply); }
  // Where the corner's pictures are sent to be decoded ahead (the preloader)
  // while its gate is being answered, so it opens without waiting for them.
  using Preload = std::function<void(const std::vector<std::string>& pictures)>;
  void setPreload(Preload preload) { preload_ = std::move(preload); }
  // Every picture the corner (with its about card) shows.
  std::vector<std::string> cornerPictures() const;
  ~HostOverlay();
  HostOverlay(const HostOverlay&) = delete;
  HostOverlay& operator=(const HostOverlay&) = delete;

  // Each returns true when the overlay consumed the event; the game then
  // never sees it. Points are in design units. A press lands on the windows
  // as the last draw showed them.
  bool pointerDown(eng::Vec2 point);
  bool pointerMove() const;
  bool pointerUp(eng::Vec2 point);
  // The press went away (the page was hidden under the finger).
  bool pointerCancel();
  // Buttons other than the finger's.
  bool takesOtherButtons() const;
  // While a modal window shows, every other input (wheels, typed text, key
  // presses: the answers come on the release) is its own.
  bool isModal() const;
  bool keyReleased(HostKey key, int digit = -1);

  // A frame of the game ran: play time for the host's rest time too (the
  // window and the page run none in the background; the host leaves out the
  // time its own windows are up).
  void update(double dt);
  // Brings the windows to the host's state, then appends them on top of the
  // game's frame, in design units. Once a frame: the one place the windows
  // follow the host.
  void draw(eng::DrawList& list);

  // Where a named button is on screen (design units), while it shows as
  // the last draw left it: "interstitialClose", "leave", "stay", "gateClose",
  // "key0".."key9"; in the corner "oneButton", "largerPointer",
  // "reducedMotion", "language" (when the host offers languages), "music", "sounds", "volumeDown",
  // "volumeUp", "fullscreen", "classroom", "noStore", "restTime", "diary", "help", "about",
  // "cornerClose", "goOn", "chore" + a chore's name; "aboutClose"; on the diary card "diaryClear",
  // "diaryClose"; on the help card "helpClose".
  std::optional<eng::Vec2> buttonCentre(const std::string& name) const;
  // Files that were not in when the windows were made have come (the page
  // fetches some after the title): its pictures with words are looked up
  // again, and a card drawn as a placeholder shows its picture.
  void picturesArrived();
  // How many of its pictures with words show a placeholder now.
  int wordPicturesMissing() const;
  // The overlay's node tree, as the last draw showed it (a window that has
  // never opened is not in it).
  const eng::Node& root() const { return *root_; }

 private:
  struct Button {
    HostButton answer;
    eng::Node* node;
    float scale;        // at rest
    int digit = -1;     // a gate key's
    std::string chore;  // a chore frame's
  };

  void buildMissingWindows();
  Button& addButton(eng::Node& layer, const std::string& image, const std::string& name,
                    HostButton answer, eng::Vec2 at, float scale = 1);
  eng::Node* layerFor(bridge::DesktopHost::Modal modal) const;
  // The button under the point in the top window, or null.
  const Button* buttonAt(eng::Vec2 point) const;
  bool isButtonOfTopWindow(const eng::Node* button) const;
  void press(const Button& button);
  // The windows made, shown, popping and filled in as the host's state asks.
  void followHost();
  void showDigit(eng::Sprite& sprite, int digit) const;
  void buildGate();
  void buildCorner();
  // A frame holding the chore's picture ("" for where the child stopped:
  // every chore's, one shown at a time).
  eng::Node* addChoreFrame(eng::Node& layer, const std::string& chore, const std::string& name,
                           HostButton answer, eng::Vec2 at, float scale);
  void followSettings();
  // The diary card's rows, today's on top, filled from the host's diary.
  void fillDiary();
  void buildHelp();

  bridge::DesktopHost& host_;
  std::array<std::shared_ptr<eng::Texture>, 10> digits_;
  std::vector<Button> buttons_;
  std::unique_ptr<eng::Node> root_;
  eng::Node* banner_ = nullptr;
  eng::Node* shade_ = nullptr;
  eng::Node* interstitial_ = nullptr;
  eng::Node* exitDialog_ = nullptr;
  eng::Node* gate_ = nullptr;
  // The sum's two terms, two digits each.
  eng::Sprite* gateTerms_[2][2] = {};
  eng::Sprite* typed_[bridge::ParentalGate::kAnswerDigits] = {};
  eng::Node* wrong_ = nullptr;
  int wrongSeen_ = 0;
  double wrongTime_ = 0;  // since the last wrong answer

  std::vector<ChorePicture> chores_;
  eng::Node* corner_ = nullptr;
  eng::Node* about_ = nullptr;
  eng::Node* diary_ = nullptr;
  eng::Node* diaryRows_ = nullptr;
  struct DiaryCell {
    eng::Sprite* frame;
    eng::Node* done;  // the chore's picture in it
  };
  std::vector<DiaryCell> diaryCells_;      // a row a day, a column a chore
  std::vector<eng::Sprite*> diaryDigits_;  // two a day: its day of the month
  bool diaryFilled_ = false;
  eng::Node* help_ = nullptr;
  eng::Node* noStoreOff_ = nullptr;
  eng::Node* restOff_ = nullptr;
  eng::Sprite* restDigits_[2] = {};
  // A corner switch's red slash, shown while its setting is off.
  struct Switch {
    eng::Node* off;
    bool bridge::PlayerSettings::*setting;
  };
  std::vector<Switch> switches_;
  // The pictures with words, drawn anew when the language changes.
  struct WordPicture {
    eng::Sprite* sprite;
    std::string image;
  };
  std::vector<WordPicture> wordPictures_;
  std::string shownLanguage_;
  void followLanguage();
  void showWordPictures();
  std::vector<eng::Node*> litBars_;
  eng::Node* goOn_ = nullptr;
  std::function<void(bool)> fullscreen_;
  Preload preload_;
  bool cornerPreloaded_ = false;

  bridge::DesktopHost::Modal shownModal_ = bridge::DesktopHost::Modal::None;
  double popTime_ = 0;  // since the top window appeared
  double clock_ = 0;
  // The press in progress: whose it is, and which button it began on.
  enum class PressOwner { None, Overlay, Game };
  PressOwner pressOwner_ = PressOwner::None;
  eng::Node* pressed_ = nullptr;
};

}  // namespace platform

/*
 * Shows the host's windows over the game and turns pointer and key input into calls on the host.
 * The host holds the state: before each draw, followHost reads it, builds the windows that are
 * needed for the first time, and shows, scales and stacks them under one root node. A press
 * belongs to the overlay or to the game from pointerDown until pointerUp or pointerCancel. Input
 * handlers call the host and leave the nodes to the next draw, while update only moves time on.
 */
#include "platform/host/HostOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace platform {
namespace {

using Modal = bridge::DesktopHost::Modal;

constexpr eng::Vec2 kCentre{eng::kDesignSize.width / 2, eng::kDesignSize.height / 2};
constexpr eng::Vec2 kBannerAt{480, 44};
constexpr int kShadeOpacity = 150;
constexpr double kPopSeconds = 0.18;
// Multiplied with the button's own scale: a close button at 0.75 shows at 0.69 while it is held.
constexpr float kPressedScale = 0.92f;

// Z order of the windows: a later one covers an earlier one; the veil goes
// right under the top window.
constexpr int kBannerZ = 0;
// The gaps leave a free place under each window for the veil, at 9, 13, 16, 19 or 29. A new window
// needs such a free place too.
constexpr int kInterstitialZ = 10;
constexpr int kCornerZ = 14;
constexpr int kAboutZ = 17;  // the about, diary and help cards
constexpr int kGateZ = 20;
constexpr int kExitDialogZ = 30;

// How long the wrong-answer badge stays over the answer boxes.
constexpr double kWrongSeconds = 1.5;
// A chore shrunk into its frame: 960 × 640 to the 150 × 100 inside.
constexpr float kPictureScale = 150.0f / eng::kDesignSize.width;
constexpr eng::Vec2 kPictureOrigin{10, 10};  // the inside's corner in the frame

// Grows from 85 % with a small overshoot, so a window arrives rather than
// blinks into place.
float popScale(double t) {
  if (t >= kPopSeconds) {
    return 1;
  }
  // x runs from -1 to 0. At the start eased is 1 - 2.7 + 1.7 = 0, which gives 0.85; halfway, x =
  // -0.5 gives 1.0875 and a scale of about 1.013, the overshoot; at the end the scale is 1.
  const double x = t / kPopSeconds - 1;
  constexpr double kBack = 1.7;
  const double eased = 1 + (kBack + 1) * x * x * x + kBack * x * x;
  return static_cast<float>(0.85 + 0.15 * eased);
}

// The parent takes ownership of the sprite; the pointer returned is only for reaching it later.
// `at` is in the parent's coordinates, and an empty name leaves the sprite unnamed.
eng::Sprite* addSprite(eng::Node& parent, const std::string& image, eng::Vec2 at, int z = 0,
                       const std::string& name = {}) {
  auto sprite = eng::Sprite::create(image);
  sprite->setPosition(at);
  if (!name.empty()) {
    sprite->setName(name);
  }
  return parent.addChild(std::move(sprite), z);
}

// A window's frame: its children are placed around the window's centre.
eng::Node* addLayer(eng::Node& root, const std::string& name, int z) {
  // With the layer at the centre, a child at (360, 220) lands at (840, 540) on the design area,
  // and scaling the layer grows it around its middle. It starts hidden; followHost decides when it
  // shows.
  auto layer = eng::Node::create();
  layer->setPosition(kCentre);
  layer->setVisible(false);
  return root.addChild(std::move(layer), z, name);
}

}  // namespace

// The current language is noted here so that followLanguage reloads word pictures only after a
// later change.
HostOverlay::HostOverlay(bridge::DesktopHost& host, std::vector<ChorePicture> chores)
    : host_(host), chores_(std::move(chores)), shownLanguage_(eng::Assets::language()) {
  root_ = eng::Node::create();
  root_->setName("desktopHostOverlay");
  root_->setAnchorPoint({0, 0});
}

HostOverlay::~HostOverlay() = default;

// The scale is stored as the button's resting scale, because followHost sets each button's scale
// anew from it on every draw; a setScale on the node alone would not last. The button has to be a
// direct child of its window's layer, or isButtonOfTopWindow will not find it. Callers finish with
// the returned reference before they add another button.
HostOverlay::Button& HostOverlay::addButton(eng::Node& layer, const std::string& image,
                                            const std::string& name, HostButton answer,
                                            eng::Vec2 at, float scale) {
  eng::Sprite* button = addSprite(layer, image, at, 1, name);
  button->setScale(scale);
  return buttons_.emplace_back(Button{answer, button, scale, -1, {}});
}

// Each window is made when it first shows, so its pictures are decoded then
// and the game's start waits for none of them; once made it stays.
void HostOverlay::buildMissingWindows() {
  if (host_.bannerShown() && !banner_) {
    banner_ = addSprite(*root_, "host/banner.png", kBannerAt, kBannerZ, "demoBanner");
  }
  if (host_.modal() != Modal::None && !shade_) {
    // The veil: one dark pixel block stretched over the whole design area.
    eng::Sprite* shade = addSprite(*root_, "host/shade.png", kCentre, kInterstitialZ - 1, "shade");
    // The scale is worked out from the picture's own size, so that size may change freely: a block
    // 16 units wide would be stretched 60 times to cover 960.
    const eng::Size shadeSize = shade->getContentSize();
    shade->setScaleX(eng::kDesignSize.width / shadeSize.width);
    shade->setScaleY(eng::kDesignSize.height / shadeSize.height);
    shade->setOpacity(kShadeOpacity);
    shade_ = shade;
  }
  if (host_.interstitialShown() && !interstitial_) {
    interstitial_ = addLayer(*root_, "demoInterstitial", kInterstitialZ);
    addSprite(*interstitial_, "host/interstitial.png", {0, 0}, 0, "card");
    addButton(*interstitial_, "host/close.png", "interstitialClose", HostButton::InterstitialClose,
              {360, 220});
  }
  if (host_.exitDialogShown() && !exitDialog_) {
    exitDialog_ = addLayer(*root_, "exitDialog", kExitDialogZ);
    addSprite(*exitDialog_, "host/panel.png", {0, 0}, 0, "panel");
    addButton(*exitDialog_, "host/leave.png", "leave", HostButton::Leave, {-150, 14});
    addButton(*exitDialog_, "host/stay.png", "stay", HostButton::Stay, {150, 14});
  }
  if (host_.gate() != nullptr && !gate_) buildGate();
  // While the grown-up is still at the gate that leads to the corner, the corner's pictures are
  // asked for ahead. The flag keeps this to one request, even when the gate is left and opened
  // again.
  if (host_.gate() != nullptr && host_.gateFor() == bridge::DesktopHost::GateFor::Corner &&
      !corner_ && !cornerPreloaded_ && preload_) {
    cornerPreloaded_ = true;
    preload_(cornerPictures());
  }
  if (host_.cornerShown() && !corner_) buildCorner();
  if (host_.aboutShown() && !about_) {
    about_ = addLayer(*root_, "aboutCard", kAboutZ);
    // The card has words in its picture, so the sprite is registered together with its path;
    // showWordPictures needs both to load it again in another language.
    wordPictures_.push_back({addSprite(*about_, "host/corner/about_card.png", {0, 0}, 0, "card"),
                             "host/corner/about_card.png"});
    addButton(*about_, "host/close.png", "aboutClose", HostButton::AboutClose, {385, 232}, 0.75f);
  }
  if (host_.diaryShown() && !diary_) {
    // Only the card and its buttons are made here. The rows come from fillDiary, which followHost
    // calls when the diary opens.
    diary_ = addLayer(*root_, "farmDiary", kAboutZ);
    addSprite(*diary_, "host/corner/panel.png", {0, 0}, 0, "card");
    addButton(*diary_, "host/close.png", "diaryClose", HostButton::CardClose, {385, 232}, 0.75f);
    addButton(*diary_, "host/corner/clear.png", "diaryClear", HostButton::DiaryClear, {385, -222});
  }
  if (host_.helpShown() && !help_) buildHelp();
}

void HostOverlay::buildGate() {
  // The ten digit textures are loaded here and kept for showDigit, which therefore may only be
  // used once the gate is built.
  for (int d = 0; d < 10; ++d) {
    digits_[static_cast<std::size_t>(d)] =
        eng::Assets::texture("host/digits/" + std::to_string(d) + ".png");
  }
  gate_ = addLayer(*root_, "parentalGate", kGateZ);
  addSprite(*gate_, "host/gate_panel.png", {0, 0}, 0, "panel");
  addSprite(*gate_, "host/lock.png", {-290, 205}, 1, "lock");
  addButton(*gate_, "host/close.png", "gateClose", HostButton::GateClose, {300, 200}, 0.75f);
  // The sum of two two-digit terms, then two boxes for the answer's digits.
  constexpr float kSumY = 112;
  constexpr float kDigitStep = 58;
  // The tens digits stand at -262 and -84, the units 58 further right at -204 and -26; the plus at
  // -144 is midway between the two terms.
  const float termX[2] = {-262, -84};
  for (int t = 0; t < 2; ++t) {
    for (int d = 0; d < 2; ++d) {
      const eng::Vec2 at{termX[t] + kDigitStep * static_cast<float>(d), kSumY};
      gateTerms_[t][d] =
          addSprite(*gate_, "host/digits/0.png", at, 1,
                    std::string(t == 0 ? "sumLeft" : "sumRight") + std::to_string(d));
    }
  }
  addSprite(*gate_, "host/plus.png", {-144, kSumY}, 1, "plus");
  addSprite(*gate_, "host/equals.png", {34, kSumY}, 1, "equals");
  for (int i = 0; i < bridge::ParentalGate::kAnswerDigits; ++i) {
    // The first two boxes stand at 110 and 196, which is why the wrong-answer badge is placed at
    // 153, halfway between them. The typed digit lies one z above its box and is hidden until it
    // is typed.
    const eng::Vec2 at{110.0f + 86.0f * static_cast<float>(i), kSumY};
    addSprite(*gate_, "host/slot.png", at, 1, "slot" + std::to_string(i));
    typed_[i] = addSprite(*gate_, "host/digits/0.png", at, 2, "typed" + std::to_string(i));
  }
  wrong_ = addSprite(*gate_, "host/wrong.png", {153, kSumY}, 3, "wrongAnswer");
  wrong_->setVisible(false);
  // The keypad: 1 to 5 above, 6 to 9 and 0 below, as on a phone's number row.
  for (int k = 0; k < 10; ++k) {
    // k = 0 gives key 1, k = 8 gives key 9 and k = 9 wraps round to 0. The place comes from k, not
    // from the digit: key 8 is k = 7, third in the lower row, at (0, -116).
    const int digit = (k + 1) % 10;
    const eng::Vec2 at{-230.0f + 115.0f * static_cast<float>(k % 5), k < 5 ? 0.0f : -116.0f};
    Button& button =
        addButton(*gate_, "host/key.png", "key" + std::to_string(digit), HostButton::GateKey, at);
    button.digit = digit;
    eng::Node* key = button.node;
    const eng::Size keySize = key->getContentSize();
    // The label is a child of the key, so it shrinks with it when pressed. Its position counts
    // from the key's lower left corner, hence half the key's size for the middle.
    eng::Sprite* label = addSprite(*key, "host/digits/" + std::to_string(digit) + ".png",
                                   {keySize.width / 2, keySize.height / 2}, 1);
    label->setScale(0.72f);
  }
}

// With a chore's name, the frame gets that chore's picture, already visible. With an empty name it
// gets a hidden picture of every chore, and followSettings later shows the one that matches. Each
// picture node bears its chore's name and a negative z, and followSettings relies on both to tell
// pictures from other children.
eng::Node* HostOverlay::addChoreFrame(eng::Node& layer, const std::string& chore,
                                      const std::string& name, HostButton answer, eng::Vec2 at,
                                      float scale) {
  Button& button = addButton(layer, "host/corner/frame.png", name, answer, at, scale);
  button.chore = chore;
  eng::Node* frame = button.node;
  for (const ChorePicture& picture : chores_) {
    if (chore.empty() || picture.chore == chore) {
      // Under the frame (negative z), so the wood covers the picture's edges.
      auto holder = eng::Node::create();
      holder->setAnchorPoint({0, 0});
      // The layers keep their design coordinates inside the holder: a layer at (480, 320) is
      // scaled by 0.15625 to (75, 50) and moved by the origin to (85, 60) in the frame.
      holder->setPosition(kPictureOrigin);
      holder->setScale(kPictureScale);
      holder->setVisible(!chore.empty());
      eng::Node* shown = frame->addChild(std::move(holder), -1, picture.chore);
      for (const PictureLayer& l : picture.layers) {
        addSprite(*shown, l.image, l.at);
      }
    }
  }
  return frame;
}

// The pictures buildCorner and the about card use, in the order they are made.
std::vector<std::string> HostOverlay::cornerPictures() const {
  std::vector<std::string> pictures = {"host/corner/panel.png",
                                       "host/lock.png",
                                       "host/corner/about.png",
                                       "host/close.png",
                                       "host/corner/one_button.png",
                                       "host/corner/off.png",
                                       "host/corner/larger_pointer.png",
                                       "host/corner/reduced_motion.png",
                                       "host/corner/music.png",
                                       "host/corner/sounds.png",
                                       "host/corner/fullscreen.png",
                                       "host/corner/minus.png",
                                       "host/corner/plus.png",
                                       "host/corner/bar_empty.png",
                                       "host/corner/bar.png",
                                       "host/corner/frame.png",
                                       "host/stay.png",
                                       "host/corner/about_card.png",
                                       "host/corner/diary.png",
                                       "host/corner/help.png",
                                       "host/corner/classroom.png",
                                       "host/corner/no_store.png",
                                       "host/corner/rest_time.png",
                                       "host/digits/0.png",
                                       "host/digits/1.png",
                                       "host/digits/2.png",
                                       "host/digits/3.png"};
  // The language button is made just before the music switch, so its picture goes in at the same
  // place in the order.
  if (host_.offersLanguages()) {
    pictures.insert(std::find(pictures.begin(), pictures.end(), "host/corner/music.png"),
                    "host/corner/language.png");
  }
  for (const ChorePicture& chore : chores_) {
    for (const PictureLayer& layer : chore.layers) {
      // Chores may share an image; each path is listed once.
      if (std::find(pictures.begin(), pictures.end(), layer.image) == pictures.end()) {
        pictures.push_back(layer.image);
      }
    }
  }
  return pictures;
}

// Builds the whole corner once, with every control in it. What changes later, such as slashes, lit
// bars, rest digits and the chore to go on with, is kept in members for followSettings to update.
// The coordinates count from the middle of the window.
void HostOverlay::buildCorner() {
  corner_ = addLayer(*root_, "grownUpsCorner", kCornerZ);
  addSprite(*corner_, "host/corner/panel.png", {0, 0}, 0, "panel");
  addSprite(*corner_, "host/lock.png", {-395, 232}, 1, "lock")->setScale(0.8f);

  // The switches: each badge wears the red slash while it is off. The
  // diary, how the child plays and the cards on the top row; the sound and
  // the screen below it; the family's switches on the left under them.
  // Every control is at least 80 units: a grown-up's fingertip on a phone.
  auto addBadge = [&](const char* image, const char* name, HostButton answer, eng::Vec2 at) {
    eng::Node* button = addButton(*corner_, image, name, answer, at).node;
    const eng::Size size = button->getContentSize();
    return std::pair{button, size};
  };
  // The slash is a child of its badge, laid over the badge's middle, so it scales with the badge
  // when that is pressed.
  auto addSlash = [&](eng::Node* button, eng::Size size, const char* name) {
    return addSprite(*button, "host/corner/off.png", {size.width / 2, size.height / 2}, 1,
                     std::string(name) + "Off");
  };
  // Besides the button and its slash, this records which boolean of the settings the slash stands
  // for. followSettings then handles all of these switches in one loop, so a new plain switch
  // needs only a call here and its case in press.
  auto addSwitch = [&](const char* image, const char* name, HostButton answer, eng::Vec2 at,
                       bool bridge::PlayerSettings::*setting) {
    const auto [button, size] = addBadge(image, name, answer, at);
    switches_.push_back({addSlash(button, size, name), setting});
  };
  using Settings = bridge::PlayerSettings;
  constexpr float kPlayY = 232;
  addBadge("host/corner/diary.png", "diary", HostButton::Diary, {-305, kPlayY});
  addSwitch("host/corner/one_button.png", "oneButton", HostButton::OneButton, {-205, kPlayY},
            &Settings::oneButton);
  addSwitch("host/corner/larger_pointer.png", "largerPointer", HostButton::LargerPointer,
            {-105, kPlayY}, &Settings::largerPointer);
  addSwitch("host/corner/reduced_motion.png", "reducedMotion", HostButton::ReducedMotion,
            {-5, kPlayY}, &Settings::reducedMotion);
  // The language the words are in: its own name; a press says the next.
  if (host_.offersLanguages()) {
    Button& language = addButton(*corner_, "host/corner/language.png", "language",
                                 HostButton::Language, {95, kPlayY});
    // The cast is sound because addButton makes its node with addSprite.
    wordPictures_.push_back({static_cast<eng::Sprite*>(language.node), "host/corner/language.png"});
  }
  addBadge("host/corner/help.png", "help", HostButton::Help, {195, kPlayY});
  addButton(*corner_, "host/corner/about.png", "about", HostButton::About, {295, kPlayY});
  addButton(*corner_, "host/close.png", "cornerClose", HostButton::CornerClose, {385, kPlayY},
            0.75f);
  constexpr float kSwitchY = 120;
  addSwitch("host/corner/music.png", "music", HostButton::Music, {-360, kSwitchY},
            &Settings::music);
  addSwitch("host/corner/sounds.png", "sounds", HostButton::Sounds, {-230, kSwitchY},
            &Settings::sounds);
  addSwitch("host/corner/fullscreen.png", "fullscreen", HostButton::Fullscreen, {360, kSwitchY},
            &Settings::fullscreen);
  // The volume: minus, five bars growing left to right, plus.
  addButton(*corner_, "host/corner/minus.png", "volumeDown", HostButton::VolumeDown,
            {-110, kSwitchY});
  addButton(*corner_, "host/corner/plus.png", "volumeUp", HostButton::VolumeUp, {230, kSwitchY});
  // One bar for each volume step, so the number of bars follows the settings' own limits. Bar b
  // stands at -40 + 48b with a height scale of 0.6 + 0.1b: bar 2 is at 56 with 0.8.
  const int bars = bridge::PlayerSettings::kMaxVolume / bridge::PlayerSettings::kVolumeStep;
  for (int b = 0; b < bars; ++b) {
    const eng::Vec2 at{-40.0f + 48.0f * static_cast<float>(b), kSwitchY};
    const float height = 0.6f + 0.1f * static_cast<float>(b);
    eng::Sprite* empty =
        addSprite(*corner_, "host/corner/bar_empty.png", at, 1, "bar" + std::to_string(b));
    empty->setScaleY(height);
    // The lit bar lies exactly over the empty one; hiding it uncovers the empty bar, and nothing
    // has to be moved when the volume changes.
    eng::Sprite* lit =
        addSprite(*corner_, "host/corner/bar.png", at, 2, "litBar" + std::to_string(b));
    lit->setScaleY(height);
    litBars_.push_back(lit);
  }
  // The family's: classroom mode, the store buttons (slashed while hidden),
  // the rest time (slashed while none, else its minutes in digits).
  constexpr float kFamilyY = 5;
  addSwitch("host/corner/classroom.png", "classroom", HostButton::Classroom, {-390, kFamilyY},
            &Settings::classroom);
  {
    // Not made with addSwitch: this slash follows the host's storeLinksHidden, not a settings
    // field, and it shows when the answer is true, the reverse of the plain switches.
    const auto [button, size] =
        addBadge("host/corner/no_store.png", "noStore", HostButton::HideStore, {-290, kFamilyY});
    noStoreOff_ = addSlash(button, size, "noStore");
  }
  {
    const auto [button, size] =
        addBadge("host/corner/rest_time.png", "restTime", HostButton::RestTime, {-190, kFamilyY});
    restOff_ = addSlash(button, size, "restTime");
    // The two digits stand 11 units left and right of the badge's middle. They are children of the
    // badge, one z above the slash.
    for (int d = 0; d < 2; ++d) {
      restDigits_[d] = addSprite(*button, "host/digits/0.png",
                                 {size.width / 2 - 11 + 22 * static_cast<float>(d), 20}, 2,
                                 "restMinutes" + std::to_string(d));
      restDigits_[d]->setScale(0.36f);
    }
  }

  // Where the child stopped, big on the left with the play badge; every chore
  // of the circuit on the right.
  goOn_ = addChoreFrame(*corner_, "", "goOn", HostButton::GoOn, {-300, -150}, 1.1f);
  const eng::Size frameSize = goOn_->getContentSize();
  addSprite(*goOn_, "host/stay.png", {frameSize.width - 8, 12}, 2, "goOnBadge")->setScale(0.3f);
  for (std::size_t i = 0; i < chores_.size(); ++i) {
    // Three to a row, filled from the left and then downwards: i = 4 is the second column of the
    // second row, at (145, -100).
    const eng::Vec2 at{-20.0f + 165.0f * static_cast<float>(i % 3),
                       15.0f - 115.0f * static_cast<float>(i / 3)};
    addChoreFrame(*corner_, chores_[i].chore, "chore" + chores_[i].chore, HostButton::Chore, at,
                  0.9f);
  }
}

// Two columns of six lines; the words are the card's picture, the badges
// the corner's own, laid at the left of each line.
void HostOverlay::buildHelp() {
  // The badges on this card are plain sprites, not buttons, so a press on them does nothing; only
  // the close button answers.
  help_ = addLayer(*root_, "helpCard", kAboutZ);
  wordPictures_.push_back({addSprite(*help_, "host/corner/help_card.png", {0, 0}, 0, "card"),
                           "host/corner/help_card.png"});
  addButton(*help_, "host/close.png", "helpClose", HostButton::CardClose, {385, 232}, 0.75f);
  const char* lines[2][6] = {
      {"host/corner/one_button.png", "host/corner/larger_pointer.png",
       "host/corner/reduced_motion.png", "host/corner/music.png", "host/corner/sounds.png",
       "host/corner/plus.png"},
      {"host/corner/fullscreen.png", "host/corner/classroom.png", "host/corner/no_store.png",
       "host/corner/rest_time.png", "host/corner/diary.png", "host/corner/frame.png"},
  };
  for (int column = 0; column < 2; ++column) {
    for (int line = 0; line < 6; ++line) {
      const eng::Vec2 at{column == 0 ? -370.0f : 40.0f, 190.0f - 80.0f * static_cast<float>(line)};
      const std::string image = lines[column][line];
      addSprite(*help_, image, at, 1, "help" + std::to_string(column * 6 + line))
          ->setScale(image == "host/corner/frame.png" ? 0.45f : 0.62f);
    }
  }
}

// Today's row on top, each day before it below; a column a chore, in the
// circuit's order, its picture shown on the days it was finished. Made once;
// each opening (and a clearing) shows the host's diary as it is then.
void HostOverlay::fillDiary() {
  const std::vector<bridge::DiaryDayShown> days = host_.diary();
  // The first opening fixes the number of rows, one for each day the host then returns. Later
  // openings only change digits, pictures and opacity on these nodes.
  if (!diaryRows_) {
    auto rows = eng::Node::create();
    rows->setAnchorPoint({0, 0});
    diaryRows_ = diary_->addChild(std::move(rows), 1, "diaryRows");
    for (std::size_t r = 0; r < days.size(); ++r) {
      const float y = 190.0f - 60.0f * static_cast<float>(r);
      for (int d = 0; d < 2; ++d) {
        eng::Sprite* digit = addSprite(*diaryRows_, "host/digits/0.png",
                                       {-425.0f + 24.0f * static_cast<float>(d), y}, 0,
                                       "day" + std::to_string(r) + "digit" + std::to_string(d));
        digit->setScale(0.4f);
        diaryDigits_.push_back(digit);
      }
      for (std::size_t c = 0; c < chores_.size(); ++c) {
        const eng::Vec2 at{-345.0f + 80.0f * static_cast<float>(c), y};
        eng::Sprite* frame = addSprite(*diaryRows_, "host/corner/frame.png", at, 0,
                                       "day" + std::to_string(r) + chores_[c].chore);
        frame->setScale(0.42f);
        auto holder = eng::Node::create();
        holder->setAnchorPoint({0, 0});
        holder->setPosition(kPictureOrigin);
        holder->setScale(kPictureScale);
        eng::Node* shown = frame->addChild(std::move(holder), -1, "done");
        for (const PictureLayer& l : chores_[c].layers) addSprite(*shown, l.image, l.at);
        // Cells are stored row by row, so the cell of day r and chore c is at r times the number
        // of chores plus c; the lookup below depends on this order.
        diaryCells_.push_back({frame, shown});
      }
    }
  }
  // The second condition keeps the loop to the rows that were built, two digits to a row, should
  // the host return more days than at the first opening.
  for (std::size_t r = 0; r < days.size() && (r + 1) * 2 <= diaryDigits_.size(); ++r) {
    const int day = days[r].dayOfMonth;
    for (std::size_t d = 0; d < 2; ++d) {
      // Always two digits: the 7th shows as 0 and 7, the 23rd as 2 and 3.
      const int digit = d == 0 ? day / 10 : day % 10;
      const auto texture = eng::Assets::texture("host/digits/" + std::to_string(digit) + ".png");
      diaryDigits_[r * 2 + d]->setTexture(texture, {0, 0, static_cast<float>(texture->width()),
                                                    static_cast<float>(texture->height())});
    }
    for (std::size_t c = 0; c < chores_.size(); ++c) {
      const DiaryCell& cell = diaryCells_[r * chores_.size() + c];
      const bool done = std::find(days[r].chores.begin(), days[r].chores.end(), chores_[c].chore) !=
                        days[r].chores.end();
      cell.done->setVisible(done);
      cell.frame->setOpacity(done ? 255 : 70);  // an empty frame: not that day
    }
  }
}

// Null for no modal, and also for a window that the host has just opened but no draw has built
// yet. Callers have to allow for both; until that draw, no button of the new window can be hit.
eng::Node* HostOverlay::layerFor(Modal modal) const {
  switch (modal) {
    case Modal::Interstitial:
      return interstitial_;
    case Modal::Gate:
      return gate_;
    case Modal::ExitDialog:
      return exitDialog_;
    case Modal::Corner:
      return corner_;
    case Modal::About:
      return about_;
    case Modal::Diary:
      return diary_;
    case Modal::Help:
      return help_;
    case Modal::None:
      break;
  }
  return nullptr;
}

// Runs on every draw, so the comparison comes first: textures are fetched again only when the
// language has really changed.
void HostOverlay::followLanguage() {
  if (shownLanguage_ == eng::Assets::language()) return;
  shownLanguage_ = eng::Assets::language();
  showWordPictures();
}

void HostOverlay::showWordPictures() {
  for (const WordPicture& picture : wordPictures_) {
    const auto texture = eng::Assets::texture(picture.image);
    // The rectangle is taken from the new texture, since the same words may make a picture of
    // another size in another language.
    picture.sprite->setTexture(texture, {0, 0, static_cast<float>(texture->width()),
                                         static_cast<float>(texture->height())});
  }
}

void HostOverlay::picturesArrived() {
  // The record of missing pictures has to go before the word pictures are asked for again below.
  eng::Assets::forgetMissing();
  showWordPictures();
}

// Counts only sprites of windows already built, so it is 0 before any window with words has been
// opened. A sprite without a texture counts as missing, as does one showing the placeholder.
int HostOverlay::wordPicturesMissing() const {
  int missing = 0;
  for (const WordPicture& picture : wordPictures_) {
    const eng::Texture* texture = picture.sprite->getTexture();
    if (!texture || eng::Assets::isPlaceholder(*texture)) ++missing;
  }
  return missing;
}

void HostOverlay::followSettings() {
  // Comes before the early return, because the about and help cards hold word pictures of their
  // own and do not need the corner to exist.
  followLanguage();
  if (!corner_) return;
  const bridge::PlayerSettings& settings = host_.settings();
  for (const Switch& s : switches_) {
    s.off->setVisible(!(settings.*s.setting));
  }
  for (std::size_t b = 0; b < litBars_.size(); ++b) {
    // Bar b is lit once the volume reaches b + 1 steps: at two steps, bars 0 and 1 are lit and the
    // rest stay empty.
    const int needs = static_cast<int>(b + 1) * bridge::PlayerSettings::kVolumeStep;
    litBars_[b]->setVisible(settings.volume >= needs);
  }
  // Only a chore the corner can start is offered to go on with.
  const std::string& reached = settings.reachedChore;
  bool known = false;
  // Children with a negative z are the chore pictures; the play badge, at z 2, is passed over. At
  // most the picture named like the chore reached is shown. If none matches, the whole frame is
  // hidden, and buttonAt then skips it too.
  for (const auto& child : goOn_->getChildren()) {
    if (child->getLocalZOrder() < 0) {
      const bool match = child->getName() == reached;
      child->setVisible(match);
      known = known || match;
    }
  }
  goOn_->setVisible(known);
  noStoreOff_->setVisible(host_.storeLinksHidden());
  const int rest = settings.restMinutes;
  restOff_->setVisible(rest == 0);
  for (int d = 0; d < 2; ++d) {
    restDigits_[d]->setVisible(rest != 0);
    if (rest != 0) {
      // Two digits, tens first, so the minutes have to stay below 100: 45 gives 4 and 5.
      const std::string digit = std::to_string(d == 0 ? rest / 10 : rest % 10);
      const auto texture = eng::Assets::texture("host/digits/" + digit + ".png");
      restDigits_[d]->setTexture(texture, {0, 0, static_cast<float>(texture->width()),
                                           static_cast<float>(texture->height())});
    }
  }
}

// The digit indexes the ten textures directly, so it has to be from 0 to 9.
void HostOverlay::showDigit(eng::Sprite& sprite, int digit) const {
  const auto& texture = digits_[static_cast<std::size_t>(digit)];
  sprite.setTexture(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

// Brings the nodes in line with the host, in an order that matters: the change of top window is
// noted first, missing windows are built next, and only then are windows shown, filled, scaled and
// the veil placed. It runs on every draw, so each step has to give the same result when nothing
// has changed.
void HostOverlay::followHost() {
  const Modal top = host_.modal();
  // The pop restarts whenever another window comes to the top, also when an upper window closes
  // and the one beneath it is on top again.
  if (top != shownModal_) {
    shownModal_ = top;
    popTime_ = 0;
  }
  buildMissingWindows();
  // A window that has never been needed is still null, so showing or hiding it has to do nothing.
  auto show = [](eng::Node* window, bool shown) {
    if (window) {
      window->setVisible(shown);
    }
  };
  show(banner_, host_.bannerShown());
  show(interstitial_, host_.interstitialShown());
  show(exitDialog_, host_.exitDialogShown());
  show(corner_, host_.cornerShown());
  show(about_, host_.aboutShown());
  show(diary_, host_.diaryShown());
  show(help_, host_.helpShown());
  // Compared with the last draw so that the rows are filled once for each opening, not on every
  // draw.
  if (host_.diaryShown() != diaryFilled_) {
    diaryFilled_ = host_.diaryShown();
    if (diaryFilled_) fillDiary();
  }
  followSettings();
  const bridge::ParentalGate* gate = host_.gate();
  show(gate_, gate != nullptr);
  // The host's count is compared, not a flag, so a second wrong answer starts the badge again even
  // while the first is still showing.
  if (host_.wrongAnswers() != wrongSeen_) {
    wrongSeen_ = host_.wrongAnswers();
    wrongTime_ = 0;
  }
  // The test for a count above 0 keeps the badge away before the first wrong answer, whatever its
  // timer says.
  show(wrong_, gate != nullptr && wrongSeen_ > 0 && wrongTime_ < kWrongSeconds);
  if (wrong_ && wrong_->isVisible()) {
    wrong_->setScale(popScale(wrongTime_));
  }
  if (gate != nullptr) {
    const int terms[2] = {gate->left(), gate->right()};
    for (int t = 0; t < 2; ++t) {
      // Each term is shown as tens and units: 47 gives 4 and 7. A term of 100 or more would index
      // past the ten digits.
      showDigit(*gateTerms_[t][0], terms[t] / 10);
      showDigit(*gateTerms_[t][1], terms[t] % 10);
    }
    for (std::size_t i = 0; i < std::size(typed_); ++i) {
      // Boxes fill from the left; those beyond the digits typed so far have their digit hidden, so
      // a cleared answer empties them on the next draw.
      const bool typed = i < gate->typed().size();
      typed_[i]->setVisible(typed);
      if (typed) {
        showDigit(*typed_[i], gate->typed()[i]);
      }
    }
  }
  eng::Node* topLayer = layerFor(top);
  show(shade_, topLayer != nullptr);
  // The veil goes one below the top window and so covers any other window that is open: with the
  // gate over the corner it moves to 19, above the corner at 14. It exists whenever there is a top
  // layer, since buildMissingWindows makes it for any modal.
  if (topLayer != nullptr && shade_->getLocalZOrder() != topLayer->getLocalZOrder() - 1) {
    shade_->setLocalZOrder(topLayer->getLocalZOrder() - 1);
  }
  for (eng::Node* layer : {interstitial_, exitDialog_, gate_, corner_, about_, diary_, help_}) {
    if (layer) {
      // Windows that are not on top go back to full size, so one that was covered in the middle of
      // its pop does not stay small.
      layer->setScale(layer == topLayer ? popScale(popTime_) : 1.0f);
    }
  }
  // If the window changed while a button was held, the press is forgotten, and the release cannot
  // answer for a window no longer on top.
  if (pressed_ != nullptr && !isButtonOfTopWindow(pressed_)) {
    pressed_ = nullptr;
  }
  for (const Button& b : buttons_) {
    float scale = b.scale;
    if (b.node == pressed_) {
      scale *= kPressedScale;
    } else if (b.answer == HostButton::InterstitialClose) {
      // A slow beat draws the eye to the way out.
      scale *= 1.0f + 0.06f * static_cast<float>(std::sin(clock_ * 4.0));
    }
    b.node->setScale(scale);
  }
}

// Only direct children of the top layer count. This keeps buttons of covered windows from
// answering, although they stay in the list and may still be visible.
bool HostOverlay::isButtonOfTopWindow(const eng::Node* button) const {
  const eng::Node* top = layerFor(host_.modal());
  return top != nullptr && button->getParent() == top;
}

const HostOverlay::Button* HostOverlay::buttonAt(eng::Vec2 point) const {
  // Searched from the last button added, so where two overlap the later one is found first.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    const eng::Node* button = it->node;
    if (!isButtonOfTopWindow(button) || !button->isVisible()) {
      continue;
    }
    // The bounding box is in the parent's coordinates, so the point is taken there first; that
    // conversion includes the layer's scale while it pops.
    const eng::Vec2 local = button->getParent()->convertToNodeSpace(point);
    if (button->getBoundingBox().containsPoint(local)) {
      return &*it;
    }
  }
  return nullptr;
}

// Gives a button's middle in world coordinates, but only while its window is on top and the button
// is visible; otherwise nothing, as with an unknown name.
std::optional<eng::Vec2> HostOverlay::buttonCentre(const std::string& name) const {
  for (const Button& b : buttons_) {
    if (b.node->getName() == name && isButtonOfTopWindow(b.node) && b.node->isVisible()) {
      const eng::Size size = b.node->getContentSize();
      return b.node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
  }
  return std::nullopt;
}

// Carries out a button's answer by calling the host. Which windows show afterwards is not decided
// here: followHost reads that from the host at the next draw.
void HostOverlay::press(const Button& button) {
  switch (button.answer) {
    case HostButton::InterstitialClose:
      host_.closeInterstitial();
      break;
    case HostButton::Leave:
      host_.leaveGame();
      break;
    case HostButton::Stay:
      host_.stayInGame();
      break;
    case HostButton::GateClose:
      host_.cancelGate();
      break;
    case HostButton::GateKey:
      host_.pressGateDigit(button.digit);
      break;
    case HostButton::OneButton:
      host_.toggleOneButton();
      break;
    case HostButton::LargerPointer:
      host_.toggleLargerPointer();
      break;
    case HostButton::ReducedMotion:
      host_.toggleReducedMotion();
      break;
    case HostButton::Language:
      host_.nextLanguage();
      break;
    case HostButton::Music:
      host_.toggleMusic();
      break;
    case HostButton::Sounds:
      host_.toggleSounds();
      break;
    case HostButton::VolumeDown:
      host_.stepVolume(-1);
      break;
    case HostButton::VolumeUp:
      host_.stepVolume(1);
      break;
    case HostButton::Fullscreen:
      host_.toggleFullscreen();
      // The callback gets the setting as it stands after the toggle, so the toggle has to come
      // first.
      if (fullscreen_) {
        fullscreen_(host_.settings().fullscreen);
      }
      break;
    case HostButton::About:
      host_.openAbout();
      break;
    case HostButton::CornerClose:
      host_.closeCorner();
      break;
    case HostButton::GoOn:
      host_.goOnWhereWeStopped();
      break;
    case HostButton::Chore:
      host_.startChore(button.chore);
      break;
    case HostButton::AboutClose:
      host_.closeAbout();
      break;
    case HostButton::Classroom:
      host_.toggleClassroom();
      // The fullscreen setting is reported after this switch as well, again as it stands once the
      // toggle is done.
      if (fullscreen_) {
        fullscreen_(host_.settings().fullscreen);
      }
      break;
    case HostButton::HideStore:
      host_.toggleHideStore();
      break;
    case HostButton::RestTime:
      host_.nextRestTime();
      break;
    case HostButton::Diary:
      host_.openDiary();
      break;
    case HostButton::DiaryClear:
      host_.clearDiary();
      // The diary stays open here, and followHost fills it only when it opens, so the rows have to
      // be refreshed by hand.
      fillDiary();
      break;
    case HostButton::Help:
      host_.openHelp();
      break;
    case HostButton::CardClose:
      host_.closeCard();
      break;
  }
}

bool HostOverlay::isModal() const {
  return host_.modal() != Modal::None;
}

// Returns true when the overlay has taken the key. While any window is modal that holds for every
// key, also those the window has no use for, so none of them reaches the game.
bool HostOverlay::keyReleased(HostKey key, int digit) {
  switch (host_.modal()) {
    case Modal::ExitDialog:
      if (key == HostKey::Enter) {
        host_.leaveGame();
      } else if (key == HostKey::Back) {
        host_.stayInGame();
      }
      break;
    case Modal::Gate:
      if (key == HostKey::Back) {
        // `digit` is looked at only for a digit key, and a value outside 0 to 9 is dropped before
        // it reaches the gate.
        host_.cancelGate();
      } else if (key == HostKey::Digit && digit >= 0 && digit <= 9) {
        host_.pressGateDigit(digit);
      }
      break;
    case Modal::Interstitial:
      if (key == HostKey::Back) {
        host_.closeInterstitial();
      }
      break;
    case Modal::Corner:
      if (key == HostKey::Back) {
        host_.closeCorner();
      }
      break;
    case Modal::About:
    case Modal::Diary:
    case Modal::Help:
      if (key == HostKey::Back) {
        host_.closeCard();
      }
      break;
    case Modal::None:
      return false;
  }
  return true;
}

// True also after the modal window has gone, for as long as a press that the overlay took is still
// held.
bool HostOverlay::takesOtherButtons() const {
  return host_.modal() != Modal::None || pressOwner_ == PressOwner::Overlay;
}

// Decides who owns the press until it ends; true means the overlay. Under a modal window a press
// that hits no button is taken as well, with no button noted, so its release does nothing.
bool HostOverlay::pointerDown(eng::Vec2 point) {
  if (host_.modal() != Modal::None) {
    const Button* button = buttonAt(point);
    pressed_ = button != nullptr ? button->node : nullptr;
    pressOwner_ = PressOwner::Overlay;
  } else if (banner_ && banner_->isVisible() && banner_->getBoundingBox().containsPoint(point)) {
    // The demo banner takes the press, as a real banner view would.
    pressed_ = nullptr;
    pressOwner_ = PressOwner::Overlay;
  } else {
    pressOwner_ = PressOwner::Game;
  }
  return pressOwner_ == PressOwner::Overlay;
}

bool HostOverlay::pointerMove() const {
  // The game's drag waits under a modal window.
  return pressOwner_ == PressOwner::Overlay || host_.modal() != Modal::None;
}

bool HostOverlay::pointerUp(eng::Vec2 point) {
  // The owner is cleared before anything else happens, so the next press starts afresh whatever
  // the button's answer does to the windows.
  const PressOwner owner = std::exchange(pressOwner_, PressOwner::None);
  switch (owner) {
    case PressOwner::Overlay: {
      const eng::Node* began = std::exchange(pressed_, nullptr);
      // A button answers when the press both began and ended on it.
      const Button* ended = buttonAt(point);
      if (began != nullptr && ended != nullptr && ended->node == began) {
        press(*ended);
      }
      return true;
    }
    case PressOwner::Game:
      // The game's press ends as it began, so no scene is left waiting for a
      // release (the loading scene pauses while a finger is down).
      return false;
    case PressOwner::None:
      break;
  }
  // A release with no press on record is kept from the game only while a window is modal.
  return host_.modal() != Modal::None;
}

// Ends the press without any button answering. The result tells whether the press was the
// overlay's.
bool HostOverlay::pointerCancel() {
  const bool owned = pressOwner_ == PressOwner::Overlay;
  pressed_ = nullptr;
  pressOwner_ = PressOwner::None;
  return owned;
}

// Only moves time on. The timers are set back in followHost, which runs at the next draw, so a
// window opened during this step starts its pop at exactly 0, that is at 85 %.
void HostOverlay::update(double dt) {
  host_.passTime(dt);
  clock_ += dt;
  popTime_ += dt;
  wrongTime_ += dt;
}

void HostOverlay::draw(eng::DrawList& list) {
  // Has to come before the visit, so that the nodes drawn match the host's state in this very
  // frame.
  followHost();
  root_->visit(list, eng::Affine::identity());
}

}  // namespace platform

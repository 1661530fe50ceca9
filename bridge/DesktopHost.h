#pragma once
// The host in a desktop window, behaving as a careful Android host would.
// A desktop has no ad network, so without demo ads there is no banner and the
// interstitial never closes (the loading scene runs its whole countdown). The
// exit dialog and the store links work either way: a link waits behind a
// parental gate and only https:// addresses are ever opened. The title's
// corner button opens, behind the same gate, the grown-ups' corner: the
// sound, screen and playing settings, a start at any chore, and the about
// card. This
// is the logic; the window's overlay draws it and turns clicks and keys into
// the answers.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/HostChannel.h"
#include "bridge/ParentalGate.h"
#include "bridge/PlayerSettings.h"

namespace bridge {

using OpenAddress = std::function<void(const std::string& address)>;

// One day of the farm diary as the corner shows it: its day of the month and
// the chores (scene class names) the child finished on it.
struct DiaryDayShown {
  int dayOfMonth = 1;
  std::vector<std::string> chores;
  bool operator==(const DiaryDayShown&) const = default;
};
using LeaveGame = std::function<void()>;

struct DesktopHostOptions {
  // A demo banner and interstitial card, so the whole flow can be seen.
  bool demoAds = false;
  // Opens an address in the system browser; the window side provides it.
  OpenAddress openAddress;
  // The gate's sums; unset, every run draws its own.
  std::optional<std::uint32_t> gateSeed;
  // Ends the game when the exit dialog is answered "leave"; the app provides it.
  LeaveGame leave;
  // The grown-ups' corner: the settings it starts with, who hears of each
  // change (to keep and to apply it), the chores it offers in circuit order,
  // and who starts one.
  PlayerSettings settings;
  std::function<void(const PlayerSettings&)> settingsChanged;
  std::vector<std::string> chores;
  std::function<void(const std::string& chore)> startChore;
  // The languages the corner's language badge offers in turn ("en" for
  // English), and the one the system gives while the corner has chosen none.
  std::vector<std::string> languages;
  std::string systemLanguage = "en";
  // The farm diary: today first, then each day before it; and who clears it.
  std::function<std::vector<DiaryDayShown>()> diary;
  std::function<void()> clearDiary;
  // Classroom mode for this run (--kiosk) whatever the settings say; never kept.
  bool classroomThisRun = false;
};

class DesktopHost : public HostChannel {
 public:
  // What takes the pointer and the keys now, topmost first.
  enum class Modal { None, ExitDialog, Gate, About, Diary, Help, Corner, Interstitial };
  // What waits behind the gate.
  enum class GateFor { StoreLink, Corner, Leave };

  explicit DesktopHost(DesktopHostOptions options = {});

  bool callVoid(const HostMethod& method, const char* stringArg) override;
  bool callBoolean(const HostMethod& method, bool& result) override;

  // --- what shows
  bool demoAds() const { return options_.demoAds; }
  bool bannerShown() const { return options_.demoAds && bannerWanted_; }
  bool interstitialShown() const { return interstitial_ == Interstitial::Showing; }
  bool exitDialogShown() const { return exitDialog_; }
  // Null while no store link waits.
  const ParentalGate* gate() const { return gate_ ? &*gate_ : nullptr; }
  const std::string& gateAddress() const { return gateAddress_; }
  GateFor gateFor() const { return gateFor_; }
  // Wrong answers so far; each one brings a fresh sum.
  int wrongAnswers() const { return wrongAnswers_; }
  bool cornerShown() const { return corner_; }
  bool aboutShown() const { return card_ == Card::About; }
  bool diaryShown() const { return card_ == Card::Diary; }
  bool helpShown() const { return card_ == Card::Help; }
  // Empty without a diary.
  std::vector<DiaryDayShown> diary() const;
  const PlayerSettings& settings() const { return options_.settings; }
  const std::vector<std::string>& chores() const { return options_.chores; }
  Modal modal() const;
  // Classroom mode, kept or for this run: leaving waits behind the gate, the
  // store buttons are hidden and full screen stays on.
  bool classroom() const { return options_.classroomThisRun || options_.settings.classroom; }
  bool storeLinksHidden() const { return classroom() || options_.settings.hideStore; }
  // Play counted towards the rest time: only while no window of the host is up.
  double playedSeconds() const { return played_; }
  bool restDue() const;

  // --- the answers
  // Works at once, from the first frame the card shows.
  void closeInterstitial();
  // Closes the exit dialog and ends the game through the leave callback; in
  // classroom mode the gate is asked first.
  void leaveGame();
  // The window's close was pressed: true when the game may end now; in
  // classroom mode false, and the gate is asked (its right answer leaves).
  bool askToClose();
  void stayInGame();
  // A keypad digit; when the sum is right the address opens (or the corner),
  // when it is wrong the gate says so and asks a fresh sum.
  ParentalGate::Result pressGateDigit(int digit);
  void cancelGate();

  // --- the grown-ups' corner (each change is told to settingsChanged)
  void toggleMusic();
  void toggleSounds();
  // One bar of the volume up (+1) or down (-1), within 0..100.
  void stepVolume(int bars);
  void toggleFullscreen();
  // How the child plays (the window and the scenes apply them at once).
  void toggleOneButton();
  void toggleLargerPointer();
  void toggleReducedMotion();
  bool offersLanguages() const { return !options_.languages.empty(); }
  // The next of the offered languages after the one spoken now.
  void nextLanguage();
  // Classroom mode turns full screen on with it.
  void toggleClassroom();
  void toggleHideStore();
  // None, 10, 20, 30 minutes, then none again. A new choice counts from now.
  void nextRestTime();
  // The game ran for `seconds` (the window's frames: never the background).
  void passTime(double seconds);
  // Closes the corner and starts the chore; an unknown name is ignored.
  void startChore(const std::string& chore);
  // The chore the child reached, when there is one.
  void goOnWhereWeStopped();
  // The cards over the corner, one at a time: the about card, the farm
  // diary (which a grown-up may clear) and the help card.
  void openAbout();
  void closeAbout();
  void openDiary();
  void clearDiary();
  void openHelp();
  void closeCard();
  void closeCorner();
  // The game reached a chore: remembered for "go on where we stopped".
  void choreReached(const std::string& chore);

  void setOpenAddress(OpenAddress open) { options_.openAddress = std::move(open); }

  // https:// with a host, no spaces or control characters, of a sane length.
  static bool isOpenableAddress(std::string_view address);

 private:
  enum class Interstitial { None, Ready, Showing };

  void openUrl(const char* address);
  void leave();
  void openGate(GateFor purpose);
  void flip(bool PlayerSettings::*setting);
  void changed();

  DesktopHostOptions options_;
  std::mt19937 gateSeeds_;
  bool bannerWanted_ = false;
  Interstitial interstitial_ = Interstitial::None;
  bool interstitialClosed_ = false;
  bool exitDialog_ = false;
  std::optional<ParentalGate> gate_;
  std::string gateAddress_;
  GateFor gateFor_ = GateFor::StoreLink;
  int wrongAnswers_ = 0;
  bool corner_ = false;
  enum class Card { None, About, Diary, Help };
  Card card_ = Card::None;
  double played_ = 0;
};

}  // namespace bridge

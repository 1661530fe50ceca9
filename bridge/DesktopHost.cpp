/*
 * Answers the game's host calls on the desktop and keeps the state of the overlays drawn over it.
 * Calls arrive by name through callVoid and callBoolean, which set flags or open a gate, and
 * modal() reduces those flags to the one overlay that counts now. Store links, the corner and
 * leaving a classroom share a single gate: its purpose is stored when it opens and carried out
 * once pressGateDigit gets the right answer. Settings live in options_, and changes to them are
 * reported through the settingsChanged callback. Play time adds up only while no overlay is up,
 * and decides when a rest is due.
 */
#include "bridge/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"

namespace bridge {
namespace {

constexpr std::size_t kLongestAddress = 2048;
constexpr std::size_t kLoggedAddress = 120;

// Compares the text of the names, not their pointers, so a method built elsewhere with the same
// name still matches.
bool is(const HostMethod& method, const HostMethod& known) {
  return std::string_view(method.name) == known.name;
}

// The refusal goes to the log on one line, whatever the address holds.
std::string printable(std::string_view address) {
  std::string out;
  for (const char c : address.substr(0, kLoggedAddress)) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes would break the log line and a double quote would end the quoted address
    // early, so each becomes a question mark. Bytes from 0x80 up pass unchanged.
    out.push_back(byte < 0x20 || byte == 0x7F || c == '"' ? '?' : c);
  }
  // An address of 130 bytes is logged as its first 120 followed by the dots.
  if (address.size() > kLoggedAddress) {
    out += "...";
  }
  return out;
}

std::uint32_t freshSeed() {
  return std::random_device{}();
}

}  // namespace

// The seed is read from options_, as the parameter has already been moved from; options_ must
// therefore stay declared before gateSeeds_. A given gateSeed makes the series of gate seeds
// repeatable.
DesktopHost::DesktopHost(DesktopHostOptions options)
    : options_(std::move(options)), gateSeeds_(options_.gateSeed.value_or(freshSeed())) {}

bool DesktopHost::isOpenableAddress(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  // The bare scheme is refused here too, which guarantees that the character after it exists when
  // it is read below.
  if (address.size() <= kScheme.size() || address.size() > kLongestAddress) {
    return false;
  }
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) {
      return false;
    }
  }
  const char hostStart = address[kScheme.size()];
  if (hostStart == '/' || hostStart == '?' || hostStart == '#') {
    return false;
  }
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      return false;
    }
  }
  return true;
}

// The order of the tests is the priority. The exit dialog and the gate can be up while the corner
// is open, and a card opens only from the corner, so each must be tested before it.
DesktopHost::Modal DesktopHost::modal() const {
  if (exitDialog_) {
    return Modal::ExitDialog;
  }
  if (gate_) {
    return Modal::Gate;
  }
  if (card_ == Card::About) {
    return Modal::About;
  }
  if (card_ == Card::Diary) {
    return Modal::Diary;
  }
  if (card_ == Card::Help) {
    return Modal::Help;
  }
  if (corner_) {
    return Modal::Corner;
  }
  if (interstitialShown()) {
    return Modal::Interstitial;
  }
  return Modal::None;
}

bool DesktopHost::callVoid(const HostMethod& method, const char* stringArg) {
  if (is(method, kShowAddBanner)) {
    bannerWanted_ = true;
  } else if (is(method, kHideAddBanner)) {
    bannerWanted_ = false;
  } else if (is(method, kShowExitDialogue)) {
    exitDialog_ = true;  // a second call keeps the one dialog
  } else if (is(method, kOpenURL)) {
    openUrl(stringArg);
  } else if (is(method, kOpenGrownUpsCorner)) {
    // With the corner already open there is nothing to unlock, so no gate appears.
    if (!corner_) {
      openGate(GateFor::Corner);
    }
  } else if (is(method, kRequestNewInterstitial)) {
    // Cleared even without demo ads, so a new request makes the closed answer false until a shown
    // card is closed.
    interstitialClosed_ = false;
    // The loading scene requests before it starts asking to show; a card
    // still up is not replaced under the child's finger.
    if (options_.demoAds && interstitial_ != Interstitial::Showing) {
      interstitial_ = Interstitial::Ready;
    }
  } else if (is(method, kShowAdmobInterstitial)) {
    // Asked on every tick: only the first ask after a request shows the card.
    if (interstitial_ == Interstitial::Ready) {
      interstitial_ = Interstitial::Showing;
    }
  } else {
    return false;
  }
  return true;
}

bool DesktopHost::callBoolean(const HostMethod& method, bool& result) {
  if (is(method, kIsInterstialClosed)) {
    result = interstitialClosed_;
  } else if (is(method, kAreStoreLinksHidden)) {
    result = storeLinksHidden();
  } else if (is(method, kIsRestTime)) {
    result = restDue();
  } else {
    // An unknown method still gets a defined result; the returned false tells the caller that the
    // name was not handled.
    result = false;
    return false;
  }
  return true;
}

void DesktopHost::openUrl(const char* address) {
  // A null address becomes empty text, which the length check then refuses.
  const std::string_view text = address != nullptr ? address : "";
  if (!isOpenableAddress(text)) {
    eng::log("openURL: refused \"%s\": only https:// addresses are opened",
             printable(text).c_str());
    return;
  }
  if (storeLinksHidden()) {
    eng::log("openURL: the store is hidden here; %s stays closed", printable(text).c_str());
    return;
  }
  if (gate_) {
    return;  // one gate at a time, and its sum stays the same
  }
  openGate(GateFor::StoreLink);
  // Kept until the gate is passed or cancelled. The early return above stops a second link from
  // replacing the address that the open gate is for.
  gateAddress_ = text;
}

void DesktopHost::openGate(GateFor purpose) {
  if (gate_) {
    return;
  }
  gate_.emplace(static_cast<std::uint32_t>(gateSeeds_()));
  gateFor_ = purpose;
}

void DesktopHost::closeInterstitial() {
  // Only a card on show can be closed; a card that is merely ready stays ready.
  if (interstitial_ != Interstitial::Showing) {
    return;
  }
  interstitial_ = Interstitial::None;
  interstitialClosed_ = true;
}

void DesktopHost::leaveGame() {
  if (!exitDialog_) {
    return;
  }
  exitDialog_ = false;
  if (classroom()) {
    openGate(GateFor::Leave);
    return;
  }
  leave();
}

// True lets the window close at once. In a classroom the answer is false, and the closing happens
// later through leave() once the gate is passed.
bool DesktopHost::askToClose() {
  if (!classroom()) {
    return true;
  }
  exitDialog_ = false;
  // A gate for another purpose gives way, since openGate does nothing while one is up. A gate
  // already asking about leaving keeps its sum and the digits typed so far.
  if (gate_ && gateFor_ != GateFor::Leave) {
    cancelGate();
  }
  openGate(GateFor::Leave);
  return false;
}

void DesktopHost::leave() {
  if (options_.leave) {
    options_.leave();
  } else {
    eng::log("showExitDialogue: no way to leave the game here; it goes on");
  }
}

void DesktopHost::stayInGame() {
  exitDialog_ = false;
}

ParentalGate::Result DesktopHost::pressGateDigit(int digit) {
  // A digit with no gate up reports failure but does not count as a wrong answer.
  if (!gate_) {
    return ParentalGate::Result::Failed;
  }
  const ParentalGate::Result result = gate_->press(digit);
  if (result == ParentalGate::Result::Waiting) {
    return result;
  }
  if (result == ParentalGate::Result::Failed) {
    // The overlay shows the mistake; the grown-up tries a new sum.
    ++wrongAnswers_;
    gate_.emplace(static_cast<std::uint32_t>(gateSeeds_()));
    return result;
  }
  // Purpose and address are taken out first because cancelGate clears the address. The gate is
  // gone before any callback runs.
  const GateFor purpose = gateFor_;
  const std::string address = std::move(gateAddress_);
  cancelGate();
  if (purpose == GateFor::Corner) {
    corner_ = true;
    // Play time is reset only when a rest is due; a shorter stretch keeps counting after the
    // corner closes.
    if (restDue()) {
      played_ = 0;  // a grown-up is here: what comes next is theirs to choose
    }
  } else if (purpose == GateFor::Leave) {
    leave();
  } else {
    if (options_.openAddress) {
      options_.openAddress(address);
    } else {
      eng::log("openURL: no browser to open %s", printable(address).c_str());
    }
  }
  return result;
}

void DesktopHost::cancelGate() {
  gate_.reset();
  gateAddress_.clear();
}

void DesktopHost::changed() {
  if (options_.settingsChanged) {
    options_.settingsChanged(options_.settings);
  }
}

// The pointer to member lets one function flip and report any of the on/off settings.
void DesktopHost::flip(bool PlayerSettings::*setting) {
  options_.settings.*setting = !(options_.settings.*setting);
  changed();
}

void DesktopHost::toggleMusic() {
  flip(&PlayerSettings::music);
}

void DesktopHost::toggleSounds() {
  flip(&PlayerSettings::sounds);
}

void DesktopHost::stepVolume(int bars) {
  const int volume = std::clamp(options_.settings.volume + bars * PlayerSettings::kVolumeStep, 0,
                                PlayerSettings::kMaxVolume);
  // At either end of the range a further step changes nothing, so nothing is reported.
  if (volume == options_.settings.volume) {
    return;
  }
  options_.settings.volume = volume;
  changed();
}

void DesktopHost::toggleFullscreen() {
  if (classroom() && options_.settings.fullscreen) {
    return;  // a classroom's window stays filling the screen
  }
  flip(&PlayerSettings::fullscreen);
}

void DesktopHost::toggleOneButton() {
  flip(&PlayerSettings::oneButton);
}

void DesktopHost::toggleLargerPointer() {
  flip(&PlayerSettings::largerPointer);
}

void DesktopHost::toggleReducedMotion() {
  flip(&PlayerSettings::reducedMotion);
}

void DesktopHost::nextLanguage() {
  const auto& offered = options_.languages;
  if (offered.empty()) return;
  // An empty language setting means the system's language, so the first press moves on from what
  // is in use now.
  const std::string& spoken =
      options_.settings.language.empty() ? options_.systemLanguage : options_.settings.language;
  const auto at = std::find(offered.begin(), offered.end(), spoken);
  // With en, de and fr offered, de gives fr, fr wraps round to en, and a language not in the list
  // gives en. The test for end comes first so that at + 1 is never formed from it.
  options_.settings.language =
      at == offered.end() || at + 1 == offered.end() ? offered.front() : *(at + 1);
  changed();
}

void DesktopHost::toggleClassroom() {
  options_.settings.classroom = !options_.settings.classroom;
  // Switching classroom on also fills the screen; switching it off leaves fullscreen as it is.
  // Both changes go out in one report.
  if (options_.settings.classroom) {
    options_.settings.fullscreen = true;
  }
  changed();
}

void DesktopHost::toggleHideStore() {
  flip(&PlayerSettings::hideStore);
}

bool DesktopHost::restDue() const {
  const int minutes = options_.settings.restMinutes;
  // Zero minutes means no rest at all. With 20 minutes set, the rest is due from 1200 seconds of
  // play.
  return minutes > 0 && played_ >= minutes * 60.0;
}

void DesktopHost::nextRestTime() {
  const int now = options_.settings.restMinutes;
  // The first choice above the current one wins, which relies on kRestChoices being in ascending
  // order. Past the last choice next stays 0, which turns rests off.
  int next = 0;
  for (const int choice : PlayerSettings::kRestChoices) {
    if (choice > now) {
      next = choice;
      break;
    }
  }
  options_.settings.restMinutes = next;
  // The new limit is measured from now, so play from before the change cannot make it due at once.
  played_ = 0;
  changed();
}

void DesktopHost::passTime(double seconds) {
  if (modal() == Modal::None && seconds > 0) {
    played_ += seconds;
  }
}

void DesktopHost::startChore(const std::string& chore) {
  // Starts only from the open corner and only chores in the offered list, which also covers a
  // stored reachedChore that is empty or no longer offered.
  if (!corner_ ||
      std::find(options_.chores.begin(), options_.chores.end(), chore) == options_.chores.end()) {
    return;
  }
  // The overlays close before the callback, so the chore starts with the corner already gone.
  card_ = Card::None;
  corner_ = false;
  if (options_.startChore) {
    options_.startChore(chore);
  }
}

void DesktopHost::goOnWhereWeStopped() {
  startChore(options_.settings.reachedChore);
}

void DesktopHost::openAbout() {
  if (corner_) card_ = Card::About;
}

void DesktopHost::closeAbout() {
  closeCard();
}

void DesktopHost::openDiary() {
  if (corner_) card_ = Card::Diary;
}

void DesktopHost::clearDiary() {
  // The diary can be cleared only while its own card is showing.
  if (card_ != Card::Diary) {
    return;
  }
  if (options_.clearDiary) {
    options_.clearDiary();
  }
}

void DesktopHost::openHelp() {
  if (corner_) card_ = Card::Help;
}

void DesktopHost::closeCard() {
  card_ = Card::None;
}

std::vector<DiaryDayShown> DesktopHost::diary() const {
  return options_.diary ? options_.diary() : std::vector<DiaryDayShown>{};
}

void DesktopHost::closeCorner() {
  // The card goes with the corner; left set, modal() would keep reporting it over the game.
  card_ = Card::None;
  corner_ = false;
}

void DesktopHost::choreReached(const std::string& chore) {
  // Repeated reports of the same chore stop here, so the settings callback runs only when the
  // chore differs.
  if (chore == options_.settings.reachedChore) {
    return;
  }
  options_.settings.reachedChore = chore;
  changed();
}

}  // namespace bridge

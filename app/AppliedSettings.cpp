/*
 * Merges the kept settings with this run's options and pushes the result to whichever of the
 * language, sound and pointer switches have arrived so far. An arriving switch is stored first and
 * then everything is applied again, so the three may come in any order.
 */
#include "app/AppliedSettings.h"

#include <utility>

#include "platform/access/PointerSwitches.h"
#include "scenes/frame/Pulse.h"

namespace app {

void AppliedSettings::soundReady(SetSound sound, const bridge::PlayerSettings& kept) {
  sound_ = std::move(sound);
  apply(kept);
}

void AppliedSettings::pointerReady(platform::PointerSwitches* pointer,
                                   const bridge::PlayerSettings& kept) {
  pointer_ = pointer;
  apply(kept);
}

void AppliedSettings::languageReady(SetLanguage language, const bridge::PlayerSettings& kept) {
  language_ = std::move(language);
  apply(kept);
}

void AppliedSettings::apply(const bridge::PlayerSettings& kept) {
  if (language_) language_(kept.language);
  if (sound_) sound_(kept.music, kept.sounds, kept.volume);
  if (pointer_) {
    // An option can turn a switch on but not off: a kept false under an option's true still gives
    // true.
    pointer_->setOneButton(options_.oneButton || kept.oneButton);
    pointer_->setLargerPointer(options_.largerPointer || kept.largerPointer);
  }
  scenes::setReducedMotion(options_.reducedMotion || kept.reducedMotion);
}

}  // namespace app

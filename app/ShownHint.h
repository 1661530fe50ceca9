#pragma once
// The running scene's hint as the headless trace writes it: the same answer
// the one-button mode plays.
#include "platform/headless/HintMark.h"

namespace app {

platform::HintMark shownHint();

}  // namespace app

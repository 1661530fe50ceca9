#pragma once
// ALSA writes its own complaints to the terminal ("cannot find card '0'") on a
// machine without a sound card, before SDL can say anything. The game says
// once, in its own log, that it plays silently; ALSA's lines add nothing a
// parent can act on.
namespace platform {

// Gives ALSA a handler that drops its messages, when ALSA is there at all
// (SDL loads the same library later and keeps the handler). Call before the
// audio opens.
void quietAlsa();

}  // namespace platform

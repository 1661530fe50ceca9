/*
 * Keeps sound file paths as inline constants, one definition for all includers.
 */
#pragma once

namespace scenes {

inline constexpr const char* kClickSound = "sound/btnclick.wav";
inline constexpr const char* kSparkleSound = "sparkle.mp3";
inline constexpr const char* kTitleMusic = "sound/mainmenu.mp3";

}  // namespace scenes

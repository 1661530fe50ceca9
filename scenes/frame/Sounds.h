#pragma once

namespace scenes {

inline constexpr const char* kClickSound = "sound/btnclick.wav";
inline constexpr const char* kSparkleSound = "sparkle.mp3";
inline constexpr const char* kTitleMusic = "sound/mainmenu.mp3";

// Every effect plays once, at pitch 1.0, pan 0 and gain 1.0.
void playEffect(const char* path);

}  // namespace scenes

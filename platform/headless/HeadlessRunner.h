#pragma once
// The game with no window: a virtual clock of exactly 1/60 s a frame, a
// recording host and audio, a replay script, a trace and screenshots.
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/audio/AudioPlayer.h"
#include "platform/access/StepPlayer.h"
#include "platform/headless/HintMark.h"

namespace platform {

struct HeadlessOptions {
  std::string tracePath;  // empty: no trace file
  std::string shotsDir;   // where `shot` writes; empty: the working directory
  bool demoAds = false;   // the host offers an interstitial that the child closes at once
  double seconds = 0;     // run this long after the script
  // Watching: sees each frame once the game has drawn it (and may hold the
  // run to real time). False ends the run early, as a success: the viewer
  // has stopped watching.
  std::function<bool()> onFrame;
  // Plays what the run's audio writes down; null: nothing is heard.
  eng::AudioPlayer* speakers = nullptr;
  // One-button mode: `key` with Space (32) or Enter (13) also presses the one
  // button, which plays the step shown through the runner's finger.
  StepPlayer* oneButton = nullptr;
  // What the running scene's hint shows, asked after every frame; each change
  // goes into the trace. Null: no hint events.
  std::function<HintMark()> hint;
  // Sees every line of the engine's log after the trace has it (the program:
  // its faults on the terminal). Null: the trace alone.
  std::function<void(std::string_view)> alsoLog;
};

// Launches the application and plays the script (null: no script), read a
// line at a time. Returns 0 at the end, 1 after a failed expect or a
// malformed line, with "replay:LINE: what went wrong" on stderr.
int runHeadless(const HeadlessOptions& options, eng::Application& app, std::istream* script);

}  // namespace platform

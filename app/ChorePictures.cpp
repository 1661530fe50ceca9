/*
 * Builds a fixed table that pairs a chore's scene name with the pictures of its thumbnail and
 * their places. The places are in the game's design coordinates, the same space kCentre is taken
 * from, and no scaling happens here. The spellings in names and paths serve as identifiers, so
 * correcting one here alone would break the match with the scene or the picture it names.
 */
#include "app/ChorePictures.h"

#include "engine/core/DesignSize.h"

namespace app {

// A list opens with the sky or the background and the smaller things follow. One picture may stand
// twice at different places, as bage.png does in VegWash.
std::vector<platform::ChorePicture> chorePictures() {
  // Backgrounds use this and so follow the design size; the other places are plain numbers and
  // would need changing by hand.
  constexpr eng::Vec2 kCentre{eng::kDesignSize.width / 2, eng::kDesignSize.height / 2};
  return {
      {"VegWash",
       {{"vagseen last/bg.png", kCentre},
        {"vagseen last/belt.png", {483, 114}},
        {"vagseen last/bage.png", {271, 265}},
        {"vagseen last/bage.png", {180, 268}}}},
      {"CowScence1",
       {{"cow seen1/sky.png", {480.8f, 444.8f}},
        {"cow seen1/bg1.png", kCentre},
        {"cow seen1/final-cow.png", {492.7f, 286.1f}},
        {"cow seen1/bubiles.png", {490.1f, 306.0f}}}},
      {"CowScene2",
       {{"cow seen2/sky.png", {480, 447.8f}},
        {"cow seen2/bg.png", kCentre},
        {"cow seen2/final-cow.png", {452.2f, 326}},
        {"cow seen2/milk-can.png", {855.4f, 172.2f}}}},
      {"HorseScene",
       {{"hores seen/sky.png", {480.8f, 444.8f}},
        {"hores seen/bg.png", kCentre},
        {"hores seen/final-hores.png", {507, 277}}}},
      {"HenEggs",
       {{"Henseen1/sky.png", {480, 440}},
        {"Henseen1/bg.png", kCentre},
        {"Henseen1/hen.png", {480, 250}}}},
      {"HenEggs2",
       {{"Henseen1/sky.png", {480, 440}},
        {"Henseen1/bg.png", kCentre},
        {"Henseen1/baskit.png", {700, 150}},
        {"Henseen1/egg1.png", {380, 200}},
        {"Henseen1/egg2.png", {470, 180}}}},
      {"HenEggsIncubation",
       {{"henseen2/bg.png", kCentre},
        {"henseen2/machine/1.png", {479, 534}},
        {"henseen2/belt.png", {479, 143}},
        {"henseen2/c1.png", {713, 148}}}},
      {"BirdHouse",
       {{"birdhouse/sky.png", {480, 438.8f}},
        {"birdhouse/bg.png", kCentre},
        {"birdhouse/table.png", {344, 68}},
        {"birdhouse/mainStick.png", {574, 280}},
        {"birdhouse/mainSupport.png", {613, 248}}}},
      {"WheatFlour",
       {{"wheet last seen/bg.png", kCentre},
        {"wheet last seen/machine/center.png", {558, 232}},
        {"wheet last seen/machine/top.png", {505, 390}},
        {"wheet last seen/machine/rond.png", {510, 211}},
        {"wheet last seen/bg1-1.png", {875, 369}}}},
  };
}

}  // namespace app

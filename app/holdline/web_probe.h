#pragma once
// What the browser test and the speed report read from the running game in the page (web build only):
// holdline_probe() returns one line of JSON,
//   {"gems":"12","zombies":[[x,y],...]}
// with the gem counter as the HUD shows it and the centre of each zombie's box in the game's 1280 x 720
// view pixels (the page maps them onto the canvas). It only reads.
#include "engine/time/world.h"

namespace holdline::web {

void SetProbeWorld(engine::World* world);

}  // namespace holdline::web

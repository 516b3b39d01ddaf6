#pragma once
// What the browser test and the speed report read from the running game in the page (web build only):
// holdline_probe(names) returns one line of JSON,
//   {"gems":"12","zombies":[[x,y],...],"objects":{"Bar":[x,y]},"ui":{"Text_Clicks":{"box":[x,y,w,h],"text":"Clicks:
//   0"}},
//    "camera":[x,y,orthographicSize],"shown":["hud.xml",...],
//    "screen":{"view":[w,h],"cssPerViewPixel":f,"insets":[top,right,bottom,left],"layout":"phone"},
//    "items":[{"document":"hud.xml","name":"Go","text":"Go","box":[x,y,w,h],"font":f,"button":true,
//              "safeArea":true},...],
//    "drawnTexts":[{"text":"12","box":[x,y,w,h],"size":22,"width":40},...]}
// with the gem counter as the HUD shows it, each living zombie on the view at its box's centre (left to
// right, found as the autoplay player finds them), the position of the first
// object of each of the comma-separated `names`, and every named UI element, all in the game's view
// pixels (720 high, as wide as the canvas's shape; the page maps them onto the canvas), the UI documents
// on screen by their file, the screen's shape, and every text and button shown with the font size it is
// drawn at (view pixels), and every text of the last frame at the pixel size the renderer draws it in the
// game's font. It only reads.
#include "engine/time/world.h"

namespace holdline::web {

void SetProbeWorld(engine::World* world);

}  // namespace holdline::web

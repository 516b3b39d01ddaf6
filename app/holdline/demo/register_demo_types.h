#pragma once
// The demo scenes' own component types.
namespace holdline::demo {

void RegisterDemoTypes();

// Every type a scene of content/scenes/ may name: the game's scenes' (app/holdline/game_types.h), then
// the demo scenes' own.
void RegisterEveryType();

}  // namespace holdline::demo

#pragma once
// The demo scenes' own component types.
namespace holdline::demo {

void RegisterDemoTypes();

// Every type a scene of content/scenes/ may name, in the order they must be known: the engine's, the
// game's, the grid module's and the demo scenes'.
void RegisterEveryType();

}  // namespace holdline::demo

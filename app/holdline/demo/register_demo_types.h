#pragma once
// The demo scenes' own component types.
namespace holdline::demo {

void RegisterDemoTypes();

}  // namespace holdline::demo

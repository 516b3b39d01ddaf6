#pragma once
// The grid module's component types, by the names scene files use.
namespace GridMap {

// Safe to call more than once.
void RegisterTypes();

}  // namespace GridMap

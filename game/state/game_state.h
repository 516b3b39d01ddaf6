#pragma once
// The process-wide fields of the game live as static members of their owner classes. This puts every
// one of them back to its value at process start, so each test (and each new run) starts clean.

namespace game {

void ResetGameState();

}  // namespace game

// Runs alone in its own program, so that it sees the fields exactly as the process starts.
#include "tests/game/state/initial_state.h"

namespace game {
namespace {

TEST(GameStateAtProcessStart, EveryFieldHoldsItsInitialValue) {
    ExpectInitialState();
}

}  // namespace
}  // namespace game

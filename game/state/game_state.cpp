#include "game/state/game_state.h"

#include "game/state/load_screen.h"

namespace game {

void ResetGameState() {
    LoadScreen::isLoad = true;
    LoadScreen::isStartSpawn = false;
    LoadScreen::isEnable = false;
}

}  // namespace game

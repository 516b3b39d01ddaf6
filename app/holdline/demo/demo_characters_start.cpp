/*
 * Carries the characters demo from loading into play and from one level to the next by polling
 * shared static flags each frame. Level changes go through DemoCombatStart::AdvanceAtLevelEnd.
 */
#include "app/holdline/demo/demo_characters_start.h"

#include "app/holdline/demo/demo_combat_start.h"
#include "game/characters/player.h"
#include "game/economy/load_screen.h"
#include "game/presentation/repeat_background.h"
#include "game/progress/ui_text_level.h"

namespace holdline::demo {

void DemoCharactersStart::Awake() {
    game::RepeatBackground::isMove = false;
    game::UiTextLevel::_staticLevelNumber = 1;
}

void DemoCharactersStart::Update() {
    if (game::LoadScreen::isEnable && game::LoadScreen::isLoad) {
        // Cleared so that the start of play is signalled once per finished load.
        game::LoadScreen::isLoad = false;
        game::LoadScreen::isStartSpawn = true;
    }
    game::NextLevelFlag* flag = _nextLevelFlag.get();
    if (!flag || !flag->IsLevelEnd()) return;
    // A new level: the fallen may come back with their next purchase.
    for (const engine::Ref<game::Player>& ref : game::Player::PlayerCharacters)
        if (game::Player* character = ref.get(); character && character->isDeath) character->isLife = true;
    game::Player::isCostUpdate = true;
    // Comes last because it resets the level-end flag that let this frame get past the check
    // above.
    DemoCombatStart::AdvanceAtLevelEnd(flag, _levels.get(), _spawner.get());
}

}  // namespace holdline::demo

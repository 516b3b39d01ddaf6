#include "game/characters/stuck_save_check.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/characters/player.h"
#include "game/model/gem_amount.h"

namespace game {

bool StuckSaveCheck::CanMove(const SaveFileList& saved, const std::vector<Player*>& characters) {
    if (characters.empty()) return true;  // nothing to judge by
    const std::vector<int32_t> none;
    const std::vector<int32_t>& numbers = saved.CharacterNumber ? *saved.CharacterNumber : none;
    const std::vector<int32_t>& counts = saved.CharacterLevelNumber ? *saved.CharacterLevelNumber : none;
    // A character the restore brings back fights, and its kills pay.
    for (size_t i = 0; i < numbers.size() && i < counts.size(); ++i)
        for (const Player* p : characters)
            if (p->_buttonNumber == numbers[i]) return true;
    // Else only the first character is on offer (the others wait to be unlocked): can it be paid?
    const Player* first = *std::min_element(characters.begin(), characters.end(),
                                            [](const Player* a, const Player* b) { return a->_buttonNumber < b->_buttonNumber; });
    GemAmount gems = saved.Coins ? *saved.Coins : GemAmount{};
    MendSavedGems(gems);  // as the wallet will take them
    GemAmount price = first->_baseCost;
    GemCarry(price);
    return GemCovers(gems, price);
}

void StuckSaveCheck::Awake() {
    SaveAndLoad* saves = _saveAndLoad.get();
    // Every character sits on the one characters panel, not yet awake.
    Player* any = scene().FindFirstIncludingInactive<Player>();
    if (!saves || !any) return;
    const std::vector<Player*> characters = any->gameObject().GetComponents<Player>();
    saves->SetAsideIfStuck([&characters](const SaveFileList& saved) { return CanMove(saved, characters); });
}

}  // namespace game

/*
 * Publishes the touch character's damage as the shared tap damage and answers taps with a shot.
 * DPS and isShot are static state shared with the zombies' click code: that code reads DPS when it
 * deals damage, and ClickOnEnemy2 raises isShot, which LateUpdate consumes. Death overrides every
 * other source of the value and forces it to zero.
 */
#include "game/characters/tuch_damage_character.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/system/preferences.h"
#include "game/characters/animator_humans.h"
#include "game/characters/baff_damage_character.h"
#include "game/model/float_text.h"

namespace game {

void TuchDamageCharacter::OnEnable() {
    Player::OnEnable();
    if (_buttonNumber != 0) return;
    const engine::Ref<Player> self(this);
    // Enabling can happen repeatedly; the search keeps the character from being listed twice.
    if (std::find(PlayerCharacters.begin(), PlayerCharacters.end(), self) == PlayerCharacters.end())
        PlayerCharacters.insert(PlayerCharacters.begin(), self);
    _labelDPS = InfoLabel(CharacterName());
}

void TuchDamageCharacter::LevelUP(int32_t multiplier) {
    Player::LevelUP(multiplier);
    ShowDamage();
}

void TuchDamageCharacter::ShowDamage() {
    // While the figure is down taps deal nothing, whatever is bought.
    DPS = isDeath ? 0 : _DP;
    // For button 0 this replaces the raw value just set with the truncated one: 12.349 becomes
    // 12.34.
    if (_buttonNumber == 0) DPSTextUpdate();
}

void TuchDamageCharacter::DPSTextUpdate() {
    if (isDeath) {
        Dead();
        return;
    }
    DPS = TruncatedTo(_DP, 2);
    engine::Preferences::SetFloat(kPreferenceKey, DPS);
    Show(_labelDPS.get(), DamageText(DPS));
}

void TuchDamageCharacter::Dead() {
    DPS = 0;
    Show(_labelDPS.get(), DamageText(0));
}

void TuchDamageCharacter::LateUpdate() {
    // The flag stays raised until there is a figure, and several taps before this point give one
    // shot.
    if (isShot && Figure()) {
        isShot = false;
        Shot();
    }
    if (_HP <= 0 || isDeath) Dead();
}

void TuchDamageCharacter::Shot() {
    if (engine::GameObject* figure = Figure())
        if (auto* animator = figure->GetComponent<AnimatorHumans>()) animator->AnimatingShootHuman();
    BaffDamageCharacter::isShot = true;
}

}  // namespace game

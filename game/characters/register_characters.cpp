/*
 * Enters the character components in the engine's type registry under string names and, for three
 * of them, also binds single methods by name. The strings, not the C++ identifiers, are the lookup
 * keys, so renaming a class or method here leaves its key as it was, and changing a string breaks
 * whatever looks the old one up. Each method is bound after its owning type has been registered.
 */
#include "game/characters/register_characters.h"

#include "engine/core/type_registry.h"
#include "game/characters/animator_humans.h"
#include "game/characters/auto_damage_character.h"
#include "game/characters/auto_damage_character_1.h"
#include "game/characters/baff_damage_character.h"
#include "game/characters/damage_animation.h"
#include "game/characters/list_characters.h"
#include "game/characters/stuck_save_check.h"
#include "game/characters/tuch_damage_character.h"

namespace game {

void RegisterCharactersTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<AutoDamageCharacter>("AutoDamageCharacter");
    TypeRegistry::Register<AutoDamageCharacter_1>("AutoDamageCharacter_1");
    TypeRegistry::Register<BaffDamageCharacter>("BaffDamageCharacter");
    TypeRegistry::Register<TuchDamageCharacter>("TuchDamageCharacter");
    // A call by this name does more than refresh a label: it also rewrites the shared tap damage
    // and, while the character lives, the stored preference.
    TypeRegistry::Method<TuchDamageCharacter>("DPSTextUpdate", &TuchDamageCharacter::DPSTextUpdate);
    TypeRegistry::Register<ListCharacters>("ListCharacters");
    TypeRegistry::Method<ListCharacters>("Save", &ListCharacters::Save);
    TypeRegistry::Method<ListCharacters>("EnableCharacterContainer", &ListCharacters::EnableCharacterContainer);
    TypeRegistry::Register<AnimatorHumans>("AnimatorHumans");
    TypeRegistry::Method<AnimatorHumans>("AnimatingIdleHuman", &AnimatorHumans::AnimatingIdleHuman);
    TypeRegistry::Method<AnimatorHumans>("AnimatingShootHuman", &AnimatorHumans::AnimatingShootHuman);
    TypeRegistry::Method<AnimatorHumans>("AnimatingShotEffect", &AnimatorHumans::AnimatingShotEffect);
    TypeRegistry::Register<DamageAnimation>("DamageAnimation");
    TypeRegistry::Register<StuckSaveCheck>("StuckSaveCheck");
}

}  // namespace game

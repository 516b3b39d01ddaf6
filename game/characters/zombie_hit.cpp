/*
 * Applies one shot: takes the damage off the zombie's health, shows the effect and animates the
 * shooter's figure.
 */
#include "game/characters/zombie_hit.h"

#include "engine/core/scene.h"
#include "game/characters/animator_humans.h"
#include "game/characters/baff_damage_character.h"
#include "game/characters/player.h"
#include "game/combat/mobs_collision.h"

namespace game {

void HitZombie(Player& shooter, engine::GameObject& zombie, engine::ObjectRef damageAnimation) {
    if (MobsCollision* health = zombie.GetComponent<MobsCollision>()) {
        // With damage 9 a zombie under isNoDamage loses 3. HP may go below zero; AnimatorZombie
        // treats zero or less as death.
        const float dealt = health->isNoDamage ? shooter._DP / 3 : shooter._DP;
        health->HP -= dealt;
        health->SetHP(dealt);
    }
    if (damageAnimation) zombie.scene().Instantiate(damageAnimation, zombie.position());
    // A shooter without a live figure skips the animation, yet the shot still counts for the flag
    // below.
    if (engine::GameObject* figure = shooter.Figure())
        if (auto* animator = figure->GetComponent<AnimatorHumans>()) animator->AnimatingShootHuman();
    BaffDamageCharacter::isShot = true;
}

}  // namespace game

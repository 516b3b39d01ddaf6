#pragma once
// The health of every fighter. Zombie role (any tag but "Player"): health from the characters' damage
// total (a boss far more), its own health-bar document following it, 1.2 s of reduced damage from
// some attackers, and a bite once a second on every figure it touches. Character role ("Player"): the
// bar is the character's "HPBar" in the main document, and its destruction marks the character dead.
//
// Attackers lower HP themselves, then call SetHP with the amount dealt.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/presentation/health_bar.h"
#include "game/state/game_state.h"

namespace game {

class MobsCollision : public engine::Component, public shared::MobsCollision {
  public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr float kNoDamageSeconds = 1.2f;
    static constexpr float kBarShowDelay = 0.2f;

    // A zombie's health: the damage total, and for a boss 20 times that plus a share per chapter.
    static float ZombieHealth(float allCharactersDP, int32_t chapter, bool isBoss);

    void Awake() override;
    void FixedUpdate() override;
    void OnPointerDown(const engine::PointerEvent&) override { isTeacher = false; }
    void OnTriggerEnter(const engine::TriggerContact& contact) override;
    void OnDestroy() override;

    // After an attacker has lowered HP by dp.
    void SetHP(float dp);
    // Removes the zombie's own health-bar document (its death).
    void DestroyHud();

    bool IsCharacter() const;
    HudElement::HealthBar* Bar() const { return _healthbar.get(); }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("DP", DP);
        v.Field("HP", HP);
        v.Field("numberButton", numberButton);
        v.Field("hud", hud);
        v.Field("_healsBarVisible", _healsBarVisible);
        v.Field("maxHealth", maxHealth);
        v.Field("isNoDamage", isNoDamage);
        v.Field("healthPearcent", healthPearcent);
        v.Field("isBoss", isBoss);
        v.Field("Hand", Hand);
        v.Field("HandObject", HandObject);
    }

    float DP = 0;
    float HP = 0;
    int32_t numberButton = 0;
    engine::Ref<engine::ui::UIDocument> hud;
    engine::ui::ElementRef<HudElement::HealthBar> _healthbar;
    bool _healsBarVisible = true;
    float maxHealth = 0;
    bool isNoDamage = false;
    float healthPearcent = 1;
    bool isBoss = false;
    engine::ObjectRef Hand;
    engine::ObjectRef HandObject;

  private:
    float Fraction() const { return maxHealth > 0 ? HP / maxHealth : 0; }
    void FollowZombie();
    engine::Routine NoDamageMod();
    engine::Routine HealsBarVisible();
    engine::Routine Damage(engine::ObjectRef trigerObject);
};

}  // namespace game

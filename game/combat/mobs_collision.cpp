/*
 * Keeps the health of zombies and characters, with the role told by the object's tag. Awake fixes
 * the health and finds the bar; a zombie touching a character then starts a bite routine that
 * lowers the victim's HP directly and calls SetHP to redraw the bar. The bite routine also takes a
 * fallen figure off the shared character list and destroys it, and OnDestroy records that death
 * for the rest of the game. Walking is left to MovePrefabs2, which is told to go on when a bite
 * target is gone or down.
 */
#include "game/combat/mobs_collision.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/system/log.h"
#include "engine/time/world.h"
#include "engine/ui/ui_system.h"
#include "game/combat/animator_zombie.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/save_file_check.h"
#include "game/presentation/audio_manager.h"
#include "game/state/game_state.h"

namespace game {

namespace {
constexpr float kBossFactor = 20;
constexpr float kChapterShareDivisor = 100;
constexpr float kBiteSeconds = 1;
constexpr float kFallenSeconds = 0.5f;

void PlaySound(const engine::GameObject& zombie, AudioEvent event) {
    if (auto* audio = zombie.GetComponent<AudioManager>()) audio->Invoke(event);
}
}  // namespace

// With a damage total of 50 in chapter 3, an ordinary zombie gets 50 and a boss 20 * 50 + 50 / 100
// * 3 = 1001.5.
float MobsCollision::ZombieHealth(float allCharactersDP, int32_t chapter, bool isBoss) {
    if (!isBoss) return allCharactersDP;
    // Finite however far the damage total and the chapter have grown: a boss of infinite health
    // could never be killed.
    return std::min(kBossFactor * allCharactersDP +
                        (allCharactersDP / kChapterShareDivisor) * static_cast<float>(chapter),
                    std::numeric_limits<float>::max());
}

bool MobsCollision::IsCharacter() const {
    return gameObject().CompareTag(kPlayerTag);
}

void MobsCollision::Awake() {
    // A copied object can carry its source's reference, so the bar is looked up afresh.
    _healthbar = {};
    engine::GameObject& self = gameObject();
    engine::Scene& scene = self.scene();
    const bool character = IsCharacter();
    if (!character) {
        // The hint flag first: asking the file system for every zombie that spawns is not free.
        if (isTeacher && Hand && !SaveFileExists(scene))
            HandObject = scene.Instantiate(Hand, std::nullopt, self.ref());
        isNoDamage = true;
        if (engine::ui::UIDocument* bar = hud.get()) {
            // From here on hud means this zombie's own document, parented to it, and no longer the
            // one it was authored with; DestroyHud relies on that.
            const engine::ObjectRef copy = scene.Instantiate(bar->object(), std::nullopt, self.ref());
            hud = copy ? copy->GetComponent<engine::ui::UIDocument>() : nullptr;
        }
        // Read once, on waking: later growth of the damage total does not change zombies already
        // on the field.
        HP = ZombieHealth(shared::Player::allCharactersDP, shared::UiTextLevel::_staticChapter, isBoss);
        StartRoutine(NoDamageMod());
    }
    // Comes after the zombie's HP is computed and before the first Fraction() call, which would
    // give 0 without a maximum. A character keeps its authored HP as the maximum.
    maxHealth = HP;
    if (character) {
        // Slots in the document count from 1, so numberButton 0 looks for "Character_1". If a step
        // of the lookup finds nothing, the character simply has no bar.
        const std::string name = "Character_" + std::to_string(numberButton + 1);
        engine::Log::Info(name);
        engine::ui::UIDocument* document = hud.get();
        engine::ui::VisualElement* root = document ? document->rootVisualElement() : nullptr;
        engine::ui::VisualElement* panel = root ? root->Q("InfCharacters") : nullptr;
        engine::ui::VisualElement* slot = panel ? panel->Q(name) : nullptr;
        _healthbar = slot ? slot->Q<HudElement::HealthBar>("HPBar") : nullptr;
        if (HudElement::HealthBar* bar = _healthbar.get()) bar->value(Fraction());
        // The figure stands idle until it has something to do.
        for (engine::ComponentId id : self.components())
            if (engine::Component* c = scene.Get(id)) c->CallMethod("AnimatingIdleHuman");
    } else if (self.GetComponent<AnimatorZombie>()) {
        engine::ui::UIDocument* document = hud.get();
        engine::ui::VisualElement* root = document ? document->rootVisualElement() : nullptr;
        _healthbar = root ? root->Q<HudElement::HealthBar>() : nullptr;
        if (HudElement::HealthBar* bar = _healthbar.get()) bar->value(Fraction());
    }
}

engine::Routine MobsCollision::NoDamageMod() {
    // Only the flag is timed here. SetHP does not look at it, so the attackers have to reduce
    // their damage themselves.
    co_await engine::WaitSeconds{kNoDamageSeconds};
    isNoDamage = false;
}

void MobsCollision::FixedUpdate() {
    if (IsCharacter()) return;
    if (HandObject && !isTeacher) {
        gameObject().scene().Destroy(HandObject);
        // Cleared so that the hint is destroyed once and not again on the next fixed step.
        HandObject = {};
    }
    if (_healthbar) FollowZombie();
}

void MobsCollision::FollowZombie() {
    HudElement::HealthBar* bar = _healthbar.get();
    const engine::Vec3 p = gameObject().position();
    // Put the bar where the camera shows the zombie, in panel pixels (the document places the bar's
    // box above the head). Without a camera there is nothing to follow.
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    // A write marks the bar's document for the next layout: a standing zombie's bar is left alone.
    const engine::Vec2 at =
        camera->WorldToScreenPoint(p) * (1 / engine::ui::UISystem::PanelScale(world().ScreenSize()));
    if (!(std::as_const(*bar).style().translate == at)) bar->style().translate = at;
}

void MobsCollision::OnTriggerEnter(const engine::TriggerContact& contact) {
    const engine::GameObject* other = contact.other.get();
    if (!other || !other->CompareTag(kPlayerTag) || IsCharacter()) return;
    // Each contact gets a routine of its own, so a zombie touching two figures bites both at the
    // same pace.
    StartRoutine(Damage(contact.other));
}

void MobsCollision::OnDestroy() {
    if (!IsCharacter()) return;
    if (numberButton == 0)
        shared::TuchDamageCharacter::DPS = 0;  // taps deal nothing while the touch character is down
    if (numberButton >= 0 && static_cast<size_t>(numberButton) < shared::Player::PlayerCharacters.size())
        if (auto* life = dynamic_cast<shared::CharacterLife*>(
                shared::Player::PlayerCharacters[static_cast<size_t>(numberButton)].raw()))
            life->isDeath = true;
}

// HP must already be lowered, since this only redraws the bar from it. For a character dp serves
// just to skip calls that dealt nothing.
void MobsCollision::SetHP(float dp) {
    if (IsCharacter()) {
        if (dp <= 0) return;
    } else {
        _healsBarVisible = true;
        StartRoutine(HealsBarVisible());
    }
    healthPearcent = Fraction();
    if (HudElement::HealthBar* bar = _healthbar.get()) bar->value(healthPearcent);
}

engine::Routine MobsCollision::HealsBarVisible() {
    co_await engine::WaitSeconds{kBarShowDelay};
    // Fetched after the wait, as the bar may have gone with its document in the meantime.
    HudElement::HealthBar* bar = _healthbar.get();
    if (_healsBarVisible) {
        if (bar) bar->style().visibility = engine::ui::Visibility::Visible;
        _healsBarVisible = false;
    } else if (bar) {
        bar->style().visibility = engine::ui::Visibility::Hidden;
    }
}

void MobsCollision::DestroyHud() {
    if (engine::ui::UIDocument* document = hud.get()) {
        // Only the zombie's own copy: a template is shared by every zombie.
        if (!document->gameObject().isTemplate()) gameObject().scene().Destroy(document->object());
    }
}

// The first bite lands on contact and the next ones a second apart: a figure with 25 HP against DP
// 10 drops to 15, 5 and then -5, falling two seconds after the touch. The zombie's own HP is
// tested before each bite, so a dead one stops. The target is taken by value because the routine
// outlives the contact that started it.
engine::Routine MobsCollision::Damage(engine::ObjectRef trigerObject) {
    while (HP > 0) {
        engine::GameObject* target = trigerObject.get();
        if (!target || target->IsDestroyRequested()) {
            if (auto* move = GetComponent<MovePrefabs2>()) move->MovedPrefabs();
            co_return;
        }
        if (MobsCollision* victim = target->GetComponent<MobsCollision>()) {
            victim->HP -= DP;
            PlaySound(gameObject(), AudioEvent::ZombieAttack);
            victim->SetHP(DP);
            if (auto* animator = GetComponent<AnimatorZombie>()) animator->AnimationgAttack();
            if (victim->HP <= 0) {
                if (auto* move = GetComponent<MovePrefabs2>()) {
                    PlaySound(gameObject(), AudioEvent::ZombieWalk);
                    // The fallen figure is still on the list during this call. It sets _IsWalk, so
                    // the following fixed steps pick the new target once the erase below is done.
                    move->MovedPrefabs();
                }
                // Off the list at once, so walkers stop heading for it, while the object itself
                // stays for another half second.
                std::erase(shared::ListCharacters::CharactersObject, trigerObject);
                // Several zombies can bring down the same figure, so it may already be destroyed
                // when the wait ends; the reference is checked again before use.
                const engine::Ref<MobsCollision> fallen = victim;
                co_await engine::WaitSeconds{kFallenSeconds};
                if (MobsCollision* still = fallen.get()) gameObject().scene().Destroy(still->object());
                co_return;
            }
        }
        co_await engine::WaitSeconds{kBiteSeconds};
        engine::Log::Info(gameObject().name());
    }
}

}  // namespace game

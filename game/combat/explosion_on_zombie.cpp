/*
 * Turns a fresh press of the fire button into an effect under the pointer. Update detects the
 * press, SpawningExplosionOnZombie tests it against the colliders, and SpawningExplosion places
 * the effect.
 */
#include "game/combat/explosion_on_zombie.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"

namespace game {

void ExplosionOnZombie::Update() {
    const bool held = input().GetButton("Fire1");
    const bool pressed = held && !_fireHeld;
    _fireHeld = held;
    if (pressed) SpawningExplosionOnZombie();
}

void ExplosionOnZombie::SpawningExplosionOnZombie() {
    const engine::Vec2 pointer = input().mousePosition();
    // The cast turns the default mask of -1 into all 32 bits set, so every layer counts.
    if (!engine::Physics2D::Raycast(scene(), pointer, static_cast<uint32_t>(_layerMask))) return;
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    engine::Vec3 at = camera->ScreenToWorldPoint(pointer);
    at.z = 0;
    SpawningExplosion(at);
}

void ExplosionOnZombie::SpawningExplosion(engine::Vec3 at) {
    if (!_explosionObject) return;
    const engine::ObjectRef effect = scene().Instantiate(_explosionObject, at);
    if (engine::GameObject* e = effect.get()) e->SetRotation(0);
}

}  // namespace game

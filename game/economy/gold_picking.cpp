/*
 * Turns a press of button 0 into a raycast at the pointer and plays the animation of the Gold it
 * hits; the flight and the payment are left to Gold itself.
 */
#include "game/economy/gold_picking.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "game/economy/gold.h"

namespace game {

void GoldPicking::Update() {
    if (pickOnPress && input().GetMouseButtonDown(0)) TackingGold();
}

void GoldPicking::TackingGold() {
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(scene(), input().mousePosition());
    if (!hit) return;
    if (engine::GameObject* object = hit.object().get())
        if (Gold* gold = object->GetComponent<Gold>()) gold->AnimatingGoldPicked();
}

}  // namespace game

/*
 * Matches the other object by name and destroys the parent, since this component sits on a child;
 * without a parent nothing is removed.
 */
#include "game/economy/gold_destroy_gold_object.h"

#include "engine/core/scene.h"

namespace game {

void DestroyGoldObject::OnTriggerEnter(const engine::TriggerContact& contact) {
    const engine::GameObject* other = contact.other.get();
    if (!other || other->name() != "TargetForGold") return;
    if (const engine::ObjectRef parent = gameObject().parent()) gameObject().scene().Destroy(parent);
}

}  // namespace game

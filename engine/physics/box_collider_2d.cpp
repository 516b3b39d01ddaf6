#include "engine/physics/box_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider_roster.h"
#include "engine/physics/physics_system.h"
#include "engine/time/world.h"

namespace engine {

void BoxCollider2D::OnEnable() {
    // Joins its own world's roster (or, if it is in already, renews its serial there).
    World* world = scene().world();
    if (PhysicsSystem* physics = world ? world->GetSystem<PhysicsSystem>() : nullptr) physics->colliders().Add(*this);
}

// The scene switches a collider off before freeing it; this is for one freed any other way.
BoxCollider2D::~BoxCollider2D() {
    if (roster_) roster_->Remove(*this);
}

void BoxCollider2D::OnDisable() {
    if (roster_) roster_->Remove(*this);
    serial_ = 0;
}

Aabb BoxCollider2D::WorldBounds() const {
    return WorldBounds(gameObject().position());
}

bool BoxCollider2D::InLayers(uint32_t mask) const {
    return (LayerBit(gameObject().layer()) & mask) != 0;
}

}  // namespace engine

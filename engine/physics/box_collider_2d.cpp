#include "engine/physics/box_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_roster.h"

namespace engine {
namespace {
uint64_t g_next_serial = 0;
uint64_t g_next_order = 0;
}  // namespace

uint64_t BoxCollider2D::NextOrder() { return ++g_next_order; }

void BoxCollider2D::OnEnable() {
    serial_ = ++g_next_serial;
    ColliderRoster::Add(*this);  // or, if it is in already, renews its serial there
}

// The scene switches a collider off before freeing it; this is for one freed any other way.
BoxCollider2D::~BoxCollider2D() {
    if (serial_ != 0) ColliderRoster::Remove(*this);
}

void BoxCollider2D::OnDisable() {
    if (serial_ != 0) ColliderRoster::Remove(*this);
    serial_ = 0;
}

Aabb BoxCollider2D::WorldBounds() const {
    return WorldBounds(gameObject().position());
}

bool BoxCollider2D::InLayers(uint32_t mask) const {
    return (LayerBit(gameObject().layer()) & mask) != 0;
}

}  // namespace engine

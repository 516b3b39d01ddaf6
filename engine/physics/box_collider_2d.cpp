#include "engine/physics/box_collider_2d.h"

#include "engine/core/game_object.h"

namespace engine {
namespace {
uint64_t g_next_serial = 0;
}

void BoxCollider2D::OnEnable() {
    serial_ = ++g_next_serial;
}

Aabb BoxCollider2D::WorldBounds() const {
    return WorldBounds(gameObject().position());
}

bool BoxCollider2D::InLayers(uint32_t mask) const {
    return (LayerBit(gameObject().layer()) & mask) != 0;
}

}  // namespace engine

#include "engine/physics/box_collider_2d.h"

#include <cmath>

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

Aabb BoxCollider2D::WorldBounds(Vec3 p) const {
    const Vec2 centre{p.x + offset.x, p.y + offset.y};
    const Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    return {centre - half, centre + half};
}

bool BoxCollider2D::InLayers(uint32_t mask) const {
    return (LayerBit(gameObject().layer()) & mask) != 0;
}

}  // namespace engine

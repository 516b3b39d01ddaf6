#pragma once
// An axis-aligned box at its object's world position plus an offset. A trigger box reports contacts
// (OnTriggerEnter) to both objects; any box, trigger or not, receives the pointer. The object's layer
// decides which queries see it.
#include <cmath>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ColliderRoster;
class GameObject;

struct Aabb {
    Vec2 min, max;
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// Layer masks: bit n stands for layer n.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

class BoxCollider2D : public Component {
  public:
    // The contact step reads these three alone of the collider, each step: they lie side by side.
    Vec2 size{1, 1};  // world units
    Vec2 offset;      // from the object's position
    bool isTrigger = false;

    BoxCollider2D() = default;
    // A copy is a new collider: it shares no contacts or presses with its source.
    BoxCollider2D(const BoxCollider2D& other)
        : Component(other), size(other.size), offset(other.offset), isTrigger(other.isTrigger) {}
    ~BoxCollider2D() override;

    void Fields(FieldVisitor& v) override {
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("isTrigger", isTrigger);
    }

    void OnEnable() final;
    void OnDisable() final;

    Aabb WorldBounds() const;
    Aabb WorldBounds(Vec3 object_position) const {
        const Vec2 centre{object_position.x + offset.x, object_position.y + offset.y};
        const Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
        return {centre - half, centre + half};
    }
    bool InLayers(uint32_t mask) const;

    // Changes each time the collider starts taking part (is enabled on an active object) in a world
    // with physics; 0 while it takes no part. Contacts and presses remember it, so that a collider
    // switched off and on again starts afresh even within one step.
    uint64_t serial() const { return serial_; }

  private:
    friend class ColliderRoster;
    friend class PhysicsSystem;

    uint64_t serial_ = 0;
    ColliderRoster* roster_ = nullptr;  // its world's, while it takes part
    // Its object, once the contact step has found it in its scene: a collider never changes object,
    // and an object outlives its components. The roster keeps a copy beside the collider's place.
    GameObject* owner_ = nullptr;
};

}  // namespace engine

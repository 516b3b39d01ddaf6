/*
 * Answers point queries by walking the scene's box colliders, and passes layer switches on to the
 * physics system of the scene's world. OverlapPoint and Raycast both end in FrontMost; Raycast
 * first turns the screen position into a world point through the main camera. No result is kept
 * between calls, so a query sees the colliders where they stand at that moment and costs a full
 * pass over them.
 */
#include "engine/physics/physics2d.h"

#include "engine/core/scene.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/world.h"

namespace engine {

ObjectRef RaycastHit2D::object() const {
    BoxCollider2D* c = collider.get();
    return c ? c->object() : ObjectRef();
}

namespace {
// What the player sees in front: the higher sorting order of the object's sprite (0 without one).
int SortingOrderOf(const GameObject& o) {
    const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
    // A disabled sprite counts as no sprite, so its object ranks at 0 and still beats an enabled
    // sprite of order -1.
    return sprite && sprite->enabled() ? sprite->sortingOrder : 0;
}
}  // namespace

BoxCollider2D* Physics2D::FrontMost(const Scene& scene, Vec2 world, uint32_t layer_mask) {
    BoxCollider2D* best = nullptr;
    float best_z = 0;
    int best_order = 0;
    // Drawn in front first (sorting order), then nearer (smaller z); in creation order, so that on
    // equal footing the later collider takes the place.
    for (ComponentId id : scene.ComponentsOfType(TypeRegistry::Of<BoxCollider2D>())) {
        auto* c = static_cast<BoxCollider2D*>(scene.Get(id));
        if (!c || !c->isActiveAndEnabled()) continue;
        GameObject* o = scene.Get(c->object().id());
        if (!o || !o->activeInHierarchy() || !(LayerBit(o->layer()) & layer_mask)) continue;
        const Vec3 p = o->position();
        if (!c->WorldBounds(p).Contains(world)) continue;
        const int order = SortingOrderOf(*o);
        // With orders 2, 2, 1 and z 5, 3, 0 the second wins: level with the first in order but
        // nearer, while the third's z is never weighed because its order is lower.
        if (!best || order > best_order || (order == best_order && p.z <= best_z)) {
            best = c;
            best_z = p.z;
            best_order = order;
        }
    }
    return best;
}

namespace {
PhysicsSystem* PhysicsOf(const Scene& scene) {
    World* w = scene.world();
    return w ? w->GetSystem<PhysicsSystem>() : nullptr;
}
}  // namespace

void Physics2D::IgnoreLayerCollision(const Scene& scene, int a, int b, bool ignore) {
    if (PhysicsSystem* physics = PhysicsOf(scene)) physics->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(const Scene& scene, int a, int b) {
    const PhysicsSystem* physics = PhysicsOf(scene);
    // The mask holds the layers that do touch, so a cleared bit means ignored. The range of a is
    // tested first because CollisionMask gives 0 outside 0..31, which would read as everything
    // ignored.
    return physics && a >= 0 && a < 32 && !(physics->CollisionMask(a) & LayerBit(b));
}

Ref<BoxCollider2D> Physics2D::OverlapPoint(const Scene& scene, Vec2 world, uint32_t layer_mask) {
    return Ref<BoxCollider2D>(FrontMost(scene, world, layer_mask));
}

RaycastHit2D Physics2D::Raycast(const Scene& scene, Vec2 screen, uint32_t layer_mask) {
    Camera* camera = Camera::main(scene);
    if (!camera) return {};
    const Vec2 world = camera->ScreenToWorldPoint(screen).xy();
    return {Ref<BoxCollider2D>(FrontMost(scene, world, layer_mask)), world};
}

}  // namespace engine

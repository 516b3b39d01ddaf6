#include "engine/physics/physics2d.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace engine {

ObjectRef RaycastHit2D::object() const {
    BoxCollider2D* c = collider.get();
    return c ? c->object() : ObjectRef();
}

BoxCollider2D* Physics2D::FrontMost(const Scene& scene, Vec2 world, uint32_t layer_mask) {
    BoxCollider2D* best = nullptr;
    float best_z = 0;
    // In creation order, so that on equal depth the later collider takes the place.
    for (ComponentId id : scene.ComponentsOfType(TypeRegistry::Of<BoxCollider2D>())) {
        auto* c = static_cast<BoxCollider2D*>(scene.Get(id));
        if (!c || c->serial() == 0 || !c->enabled() || c->IsDestroyed()) continue;
        GameObject* o = scene.Get(c->object().id());
        if (!o || !o->activeInHierarchy() || !(LayerBit(o->layer()) & layer_mask)) continue;
        const Vec3 p = o->position();
        if (!c->WorldBounds(p).Contains(world)) continue;
        if (!best || p.z <= best_z) {
            best = c;
            best_z = p.z;
        }
    }
    return best;
}

Ref<BoxCollider2D> Physics2D::OverlapPoint(Vec2 world, uint32_t layer_mask) {
    Scene* scene = Scene::Current();
    return Ref<BoxCollider2D>(scene ? FrontMost(*scene, world, layer_mask) : nullptr);
}

RaycastHit2D Physics2D::Raycast(Vec2 screen, uint32_t layer_mask) {
    Scene* scene = Scene::Current();
    Camera* camera = Camera::main();
    if (!scene || !camera) return {};
    const Vec2 world = camera->ScreenToWorldPoint(screen).xy();
    return {Ref<BoxCollider2D>(FrontMost(*scene, world, layer_mask)), world};
}

}  // namespace engine

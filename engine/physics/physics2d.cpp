#include "engine/physics/physics2d.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

ObjectRef RaycastHit2D::object() const {
    BoxCollider2D* c = collider.get();
    return c ? c->object() : ObjectRef();
}

namespace {
// What the player sees in front: the higher sorting order of the object's sprite (0 without one).
int SortingOrderOf(const GameObject& o) {
    const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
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
        if (!c || c->serial() == 0 || !c->enabled() || c->IsDestroyed()) continue;
        GameObject* o = scene.Get(c->object().id());
        if (!o || !o->activeInHierarchy() || !(LayerBit(o->layer()) & layer_mask)) continue;
        const Vec3 p = o->position();
        if (!c->WorldBounds(p).Contains(world)) continue;
        const int order = SortingOrderOf(*o);
        if (!best || order > best_order || (order == best_order && p.z <= best_z)) {
            best = c;
            best_z = p.z;
            best_order = order;
        }
    }
    return best;
}

namespace {
uint32_t g_collides[32];
bool g_collides_ready = false;
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
void EnsureMatrix() {
    if (g_collides_ready) return;
    for (uint32_t& row : g_collides) row = kAllLayers;
    g_collides_ready = true;
}
}  // namespace

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    EnsureMatrix();
    if (ignore) {
        g_collides[a] &= ~LayerBit(b);
        g_collides[b] &= ~LayerBit(a);
    } else {
        g_collides[a] |= LayerBit(b);
        g_collides[b] |= LayerBit(a);
    }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && !(CollisionMask(a) & LayerBit(b));
}

uint32_t Physics2D::CollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    EnsureMatrix();
    return g_collides[layer];
}

void Physics2D::ResetLayerCollisions() { g_collides_ready = false; }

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

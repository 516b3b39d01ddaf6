#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/time/world.h"

namespace engine {
namespace {

// Calls `hook` on every live component of the object. The list is copied first: a hook may add
// components to the object.
template <class F>
void SendToObject(Scene& scene, ObjectId object, F hook) {
    GameObject* o = scene.Get(object);
    if (!o) return;
    const std::vector<ComponentId> ids = o->components();
    for (ComponentId id : ids)
        if (Component* c = scene.Get(id); c && c->isActiveAndEnabled()) hook(*c);
}

using PointerHook = void (Component::*)(const PointerEvent&);

void SendPointer(Scene& scene, const BoxCollider2D& collider, PointerHook hook, const PointerEvent& e) {
    SendToObject(scene, collider.object().id(), [&](Component& c) { (c.*hook)(e); });
}

}  // namespace

BoxCollider2D* PhysicsSystem::Live(const Scene& scene, const Tracked& t) const {
    // The serial is cleared whenever the collider stops taking part and renewed when it returns.
    auto* c = static_cast<BoxCollider2D*>(scene.Get(t.id));
    return c && t.serial != 0 && c->serial() == t.serial ? c : nullptr;
}

PhysicsSystem::Tracked PhysicsSystem::Track(const BoxCollider2D* collider) const {
    return collider ? Tracked{collider->id(), collider->serial()} : Tracked{};
}

// --- contacts ---

void PhysicsSystem::AfterFixedStep(World& world) {
    Scene& scene = world.scene();
    // Every collider and its object sit apart in memory: ask for them a few colliders ahead, so that
    // the loop does not wait on each in turn (the object only if the collider takes part).
    const std::vector<ComponentId>& ids = scene.ComponentsOfType(TypeRegistry::Of<BoxCollider2D>());
    constexpr size_t kAhead = 8;
    boxes_.resize(ids.size());
    box_owner_.resize(ids.size());
    box_object_.resize(ids.size());
    size_t live = 0;
    for (size_t k = 0; k < ids.size(); ++k) {
        if (k + 3 * kAhead < ids.size())
            if (Component* far = scene.Get(ids[k + 3 * kAhead])) __builtin_prefetch(far);
        if (k + kAhead < ids.size())
            if (auto* near = static_cast<BoxCollider2D*>(scene.Get(ids[k + kAhead])); near && near->serial())
                if (GameObject* o = scene.Get(near->object().id())) {
                    __builtin_prefetch(o);  // its id; the next line holds its activity and position
                    __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
                }
        auto* c = static_cast<BoxCollider2D*>(scene.Get(ids[k]));
        if (!c || c->serial() == 0) continue;
        GameObject* o = scene.Get(c->object().id());
        if (!o || !o->activeInHierarchy()) continue;
        PairGrid::Box& box = boxes_[live];
        box.bounds = c->WorldBounds(o->position());
        box.trigger = c->isTrigger;
        box.layer_bit = LayerBit(o->layer());
        box.touches = Physics2D::CollisionMask(o->layer());
        box_owner_[live] = {ids[k], c->serial()};
        box_object_[live] = o->id();
        ++live;
    }
    boxes_.resize(live);
    box_owner_.resize(live);
    box_object_.resize(live);
    grid_.FindPairs(boxes_, pairs_);

    // A contact is new unless the same two colliders, in the same lives, touched at the last step.
    current_.Clear(pairs_.size());
    fresh_.clear();
    for (auto [i, j] : pairs_) {
        if (box_object_[i] == box_object_[j]) continue;  // an object does not touch itself
        Tracked a = box_owner_[i], b = box_owner_[j];
        if (b.serial < a.serial) std::swap(a, b);
        const ContactSet::Key key{a.serial, b.serial};
        current_.Insert(key);
        if (!previous_.Contains(key)) fresh_.push_back({a, b});
    }
    previous_.swap(current_);

    // Hooks may switch colliders off as they hear: test both ends before each side hears.
    for (const Contact& k : fresh_) {
        for (int side = 0; side < 2; ++side) {
            const Tracked& self = side == 0 ? k.a : k.b;
            const Tracked& other = side == 0 ? k.b : k.a;
            BoxCollider2D* mine = Live(scene, self);
            BoxCollider2D* theirs = Live(scene, other);
            if (!mine || !theirs) break;
            const TriggerContact contact{theirs->object(), theirs->id()};
            SendToObject(scene, mine->object().id(), [&](Component& c) { c.OnTriggerEnter(contact); });
        }
    }
}

// --- pointer ---

PointerEvent PhysicsSystem::WithWorld(World& world, PointerEvent event) const {
    if (Camera* camera = Camera::main())
        event.world = camera->ScreenToWorldPoint(event.screen, world.ScreenSize());
    return event;
}

PhysicsSystem::Tracked PhysicsSystem::HitAt(World& world, const PointerEvent& event) const {
    if (!Camera::main()) return {};  // nothing is under a pointer nobody looks through
    return Track(Physics2D::FrontMost(world.scene(), event.world.xy(), kAllLayers));
}

void PhysicsSystem::UpdateHover(World& world, const PointerEvent& event, Tracked hit) {
    Scene& scene = world.scene();
    BoxCollider2D* old = Live(scene, hovered_);
    if (old && hovered_ == hit) return;
    hovered_ = hit;
    if (old) SendPointer(scene, *old, &Component::OnPointerExit, event);
    if (BoxCollider2D* now = Live(scene, hit)) SendPointer(scene, *now, &Component::OnPointerEnter, event);
}

void PhysicsSystem::Release(World& world, const PointerEvent& event, Tracked hit) {
    Scene& scene = world.scene();
    const Tracked pressed = pressed_;
    const bool dragged = dragging_;
    pressed_ = {};
    dragging_ = false;
    if (BoxCollider2D* c = Live(scene, pressed)) SendPointer(scene, *c, &Component::OnPointerUp, event);
    if (!dragged && hit == pressed)
        if (BoxCollider2D* c = Live(scene, pressed))
            SendPointer(scene, *c, &Component::OnPointerClick, event);
    if (dragged)
        if (BoxCollider2D* c = Live(scene, pressed)) SendPointer(scene, *c, &Component::OnEndDrag, event);
}

bool PhysicsSystem::HandlePointer(World& world, const PointerInput& input) {
    if (input.phase != PointerPhase::Move && input.event.button != 0)
        return false;  // the primary button only
    Scene& scene = world.scene();
    const PointerEvent event = WithWorld(world, input.event);
    const Tracked hit = HitAt(world, event);
    UpdateHover(world, event, hit);

    switch (input.phase) {
        case PointerPhase::Down: {
            if (pressed_.id) Release(world, event, {});  // a release we never heard of
            BoxCollider2D* c = Live(scene, hit);
            if (!c) return false;
            pressed_ = hit;
            press_screen_ = event.screen;
            dragging_ = false;
            SendPointer(scene, *c, &Component::OnPointerDown, event);
            return true;
        }
        case PointerPhase::Move: {
            BoxCollider2D* c = Live(scene, pressed_);
            if (!c) return false;
            if (!dragging_) {
                const Vec2 d = event.screen - press_screen_;
                if (d.x * d.x + d.y * d.y <= kDragThreshold * kDragThreshold) return false;
                dragging_ = true;
                SendPointer(scene, *c, &Component::OnBeginDrag, event);
            }
            if ((c = Live(scene, pressed_))) SendPointer(scene, *c, &Component::OnDrag, event);
            return false;
        }
        case PointerPhase::Up:
            if (pressed_.id) Release(world, event, hit);
            return false;
    }
    return false;
}

void PhysicsSystem::PointerHeld(World& world, const PointerEvent& raw) {
    const PointerEvent event = WithWorld(world, raw);
    // Things move under a resting finger too.
    UpdateHover(world, event, HitAt(world, event));
    if (BoxCollider2D* c = Live(world.scene(), pressed_))
        SendPointer(world.scene(), *c, &Component::OnPointerHeld, event);
}

void PhysicsSystem::EndFrame(World& world) {
    Scene& scene = world.scene();
    if (pressed_.id && !Live(scene, pressed_)) {
        pressed_ = {};
        dragging_ = false;
    }
    // A release taken by a system before us still ends the press here.
    if (pressed_.id && !world.input().held(0)) {
        PointerEvent e;
        e.screen = world.input().pointer();
        e = WithWorld(world, e);
        Release(world, e, HitAt(world, e));
    }
}

}  // namespace engine

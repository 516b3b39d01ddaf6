#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cassert>

#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_roster.h"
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
    const std::vector<ComponentId> ids(o->components().begin(), o->components().end());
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

GameObject* PhysicsSystem::FirstSight(const Scene& scene, BoxCollider2D& c) {
    // First sight: is it one of this scene's colliders (of exactly this type, as the scene lists them)?
    if (scene.Get(c.id()) != &c || &c.type() != &TypeRegistry::Of<BoxCollider2D>()) return nullptr;
    c.owner_ = scene.Get(c.object().id());
    return c.owner_;
}

void PhysicsSystem::AfterFixedStep(World& world) {
    Scene& scene = world.scene();
    const std::array<uint32_t, 32>& touches = collides_;
    const size_t most = colliders_.size();
    boxes_.resize(most);
    box_entry_.resize(most);
    size_t live = 0;
    // Reads of each collider its size, offset and trigger flag, and of its object the position,
    // layer and activation; the rest comes from the roster.
    colliders_.Sweep([&](ColliderRoster::Entry& e, size_t index) {
        GameObject* o = e.owner;
        if (!o) o = e.owner = FirstSight(scene, *e.collider);
        assert((!o || o == scene.Get(e.collider->object().id())) && "a roster entry kept another object");
        if (!o || &o->scene() != &scene || !o->activeInHierarchy()) return;
        const BoxCollider2D& c = *e.collider;
        const int layer = o->layer();
        PairGrid::Box& box = boxes_[live];
        box.bounds = c.WorldBounds(o->position());
        box.trigger = c.isTrigger;
        box.layer_bit = LayerBit(layer);
        box.touches = static_cast<unsigned>(layer) < 32 ? touches[layer] : 0;
        box_entry_[live] = static_cast<uint32_t>(index);
        ++live;
    });
    boxes_.resize(live);
    box_entry_.resize(live);
    grid_.FindPairs(boxes_, pairs_);

    // A contact is new unless the same two colliders, in the same lives, touched at the last step.
    current_.Clear(pairs_.size());
    fresh_.clear();
    const ColliderRoster::Entry* roster = colliders_.Entries().data();
    for (auto [i, j] : pairs_) {
        const ColliderRoster::Entry* a = &roster[box_entry_[i]];
        const ColliderRoster::Entry* b = &roster[box_entry_[j]];
        if (a->owner == b->owner) continue;  // an object does not touch itself
        if (b->serial < a->serial) std::swap(a, b);
        const ContactSet::Key key{a->serial, b->serial};
        current_.Insert(key);
        if (!previous_.Contains(key))
            fresh_.push_back({{a->collider->id(), a->serial}, {b->collider->id(), b->serial}});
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

// --- layers ---

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        collides_[a] &= ~LayerBit(b);
        collides_[b] &= ~LayerBit(a);
    } else {
        collides_[a] |= LayerBit(b);
        collides_[b] |= LayerBit(a);
    }
}

uint32_t PhysicsSystem::CollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? collides_[layer] : 0;
}

// --- pointer ---

PointerEvent PhysicsSystem::WithWorld(World& world, PointerEvent event) const {
    if (Camera* camera = Camera::main(world.scene()))
        event.world = camera->ScreenToWorldPoint(event.screen, world.ScreenSize());
    return event;
}

PhysicsSystem::Tracked PhysicsSystem::HitAt(World& world, const PointerEvent& event) const {
    if (!Camera::main(world.scene())) return {};  // nothing is under a pointer nobody looks through
    return Track(Physics2D::FrontMost(world.scene(), event.world.xy(), kAllLayers));
}

PhysicsSystem::Tracked PhysicsSystem::PressTarget(World& world, const PointerEvent& event, Tracked front,
                                                  Tracked* beneath) const {
    if (!tap_first_ || !front.id) return front;
    Scene& scene = world.scene();
    const Vec2 at = event.world.xy();
    BoxCollider2D* first = Physics2D::FrontMost(scene, at, tap_first_);
    if (!first) return front;
    if (beneath) *beneath = Track(Physics2D::FrontMost(scene, at, kAllLayers & ~tap_first_));
    return Track(first);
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
    beneath_ = {};
    dragging_ = false;
    if (BoxCollider2D* c = Live(scene, pressed)) SendPointer(scene, *c, &Component::OnPointerUp, event);
    if (!dragged && hit == pressed)
        if (BoxCollider2D* c = Live(scene, pressed))
            SendPointer(scene, *c, &Component::OnPointerClick, event);
    if (dragged)
        if (BoxCollider2D* c = Live(scene, pressed)) SendPointer(scene, *c, &Component::OnEndDrag, event);
}

void PhysicsSystem::HandOver(World& world) {
    Scene& scene = world.scene();
    PointerEvent at_press;
    at_press.screen = press_screen_;
    at_press = WithWorld(world, at_press);
    const Tracked from = pressed_;
    pressed_ = beneath_;
    beneath_ = {};
    // The tap was dealt at the press (the zombie may have fallen to it since); its press ends here.
    if (BoxCollider2D* c = Live(scene, from)) SendPointer(scene, *c, &Component::OnPointerUp, at_press);
    if (BoxCollider2D* c = Live(scene, pressed_)) SendPointer(scene, *c, &Component::OnPointerDown, at_press);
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
            if (pressed_.id || beneath_.id) Release(world, event, {});  // a release we never heard of
            Tracked beneath;
            const Tracked target = PressTarget(world, event, hit, &beneath);
            BoxCollider2D* c = Live(scene, target);
            if (!c) return false;
            pressed_ = target;
            beneath_ = beneath;
            press_screen_ = event.screen;
            dragging_ = false;
            SendPointer(scene, *c, &Component::OnPointerDown, event);
            return true;
        }
        case PointerPhase::Move: {
            if (beneath_.id && !dragging_) {
                const Vec2 d = event.screen - press_screen_;
                if (d.x * d.x + d.y * d.y <= kDragThreshold * kDragThreshold) return false;
                HandOver(world);
            }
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
            if (pressed_.id || beneath_.id) Release(world, event, PressTarget(world, event, hit, nullptr));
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
        pressed_ = {};  // a hand-over still waiting keeps the press going
        dragging_ = false;
    }
    if (beneath_.id && !Live(scene, beneath_)) beneath_ = {};
    // A release taken by a system before us still ends the press here.
    if ((pressed_.id || beneath_.id) && !world.input().held(0)) {
        PointerEvent e;
        e.screen = world.input().pointer();
        e = WithWorld(world, e);
        Release(world, e, PressTarget(world, e, HitAt(world, e), nullptr));
    }
}

}  // namespace engine

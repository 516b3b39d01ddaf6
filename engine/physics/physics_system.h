#pragma once
// Trigger contacts and the pointer on colliders.
//
// Contacts: after each fixed step the boxes of live colliders are paired up (PairGrid); a pair that
// overlaps now, did not at the previous step and holds at least one trigger is a new contact, and
// every live component of both objects hears OnTriggerEnter with the other. A collider that is
// disabled, or whose object is deactivated or destroyed, loses its contacts; when it returns, touching
// again is a new contact.
//
// Pointer (primary button): the front-most collider under the press is pressed and hears Down, then
// Held every frame, then Up wherever the pointer is released, and Click if released over it without a
// drag. Moving more than kDragThreshold pixels from the press begins a drag: BeginDrag once, Drag on
// every move, EndDrag at release. Enter and Exit follow the collider under the pointer, pressed or
// not. A collider that stops taking part hears no more: its press or hover is dropped silently.
//
// Tap-first layers (SetTapFirstLayers): small moving targets drawn behind big still ones (zombies in
// front of or on a figure) must never lose a tap to them. A collider on such a layer takes the press
// before any other under the pointer; if the press then moves past kDragThreshold, it passes to the
// collider that would have taken it without the rule (the tap-first one hears Up, no Click; the other
// hears Down at the press position, then BeginDrag and Drag), so a figure can still be dragged. Hover
// (Enter, Exit) keeps to the front-most collider.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_roster.h"
#include "engine/physics/contact_set.h"
#include "engine/physics/pair_grid.h"
#include "engine/time/system.h"

namespace engine {

class BoxCollider2D;
class GameObject;
class Scene;

class PhysicsSystem : public System {
  public:
    static constexpr float kDragThreshold = 8;  // pixels
    static constexpr int kPointerOrder = 100;   // after the UI

    int PointerOrder() const override { return kPointerOrder; }
    bool HandlePointer(World& world, const PointerInput& input) override;
    void PointerHeld(World& world, const PointerEvent& event) override;
    void AfterFixedStep(World& world) override;
    void EndFrame(World& world) override;

    // This world's colliders taking part (BoxCollider2D joins and leaves it).
    ColliderRoster& colliders() { return colliders_; }

    // Which layers touch: a matrix, all pairs on at start. Layers run from 0 to 31.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    uint32_t CollisionMask(int layer) const;  // the layers a collider of `layer` touches

    // The layers whose colliders take a press first (a bit per layer; 0, the default: none).
    void SetTapFirstLayers(uint32_t mask) { tap_first_ = mask; }
    uint32_t TapFirstLayers() const { return tap_first_; }

    size_t ContactCount() const { return previous_.size(); }
    bool IsPressing() const { return static_cast<bool>(pressed_.id); }
    bool IsDragging() const { return dragging_; }

  private:
    // A collider as it was when we met it: a handle and its serial (see BoxCollider2D::serial).
    struct Tracked {
        ComponentId id;
        uint64_t serial = 0;
        friend bool operator==(const Tracked&, const Tracked&) = default;
    };
    struct Contact {
        Tracked a, b;  // a.serial < b.serial
    };

    BoxCollider2D* Live(const Scene& scene, const Tracked& t) const;
    // The collider's object if the collider is one of the scene's, else null; remembered on it.
    static GameObject* FirstSight(const Scene& scene, BoxCollider2D& c);
    Tracked Track(const BoxCollider2D* collider) const;
    PointerEvent WithWorld(World& world, PointerEvent event) const;
    Tracked HitAt(World& world, const PointerEvent& event) const;
    // What a press at the event takes: `front` (the front-most, HitAt) unless a tap-first collider is
    // there too; then that one, and `beneath` learns who would take a drag.
    Tracked PressTarget(World& world, const PointerEvent& event, Tracked front, Tracked* beneath) const;
    void UpdateHover(World& world, const PointerEvent& event, Tracked hit);
    void Release(World& world, const PointerEvent& event, Tracked hit);
    // A tap-first press that turned into a drag goes to what lies beneath it.
    void HandOver(World& world);

    ColliderRoster colliders_;
    std::array<uint32_t, 32> collides_ = [] {
        std::array<uint32_t, 32> all;
        all.fill(kAllLayers);
        return all;
    }();
    ContactSet previous_, current_;  // the contacts of the last step, and of this one as it is found
    std::vector<Contact> fresh_;
    std::vector<PairGrid::Box> boxes_;
    std::vector<uint32_t> box_entry_;  // per box: where its collider stands in the roster
    std::vector<std::pair<uint32_t, uint32_t>> pairs_;
    PairGrid grid_;

    Tracked pressed_, hovered_;
    Tracked beneath_;  // while a tap-first press may still turn into a drag: who takes the drag
    uint32_t tap_first_ = 0;
    Vec2 press_screen_;
    bool dragging_ = false;
};

}  // namespace engine

#pragma once
// A system is a part of the engine the frame loop drives besides components: physics, tweens,
// animation, the UI. It lives beside the world, whose frame its hooks name (engine/time/world.h):
// pointer hooks go by PointerOrder, drawing by DrawOrder, the others in the order systems were added.
#include "engine/core/pointer_event.h"
#include "engine/render/draw_list.h"

namespace engine {

class World;

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Move;
    PointerEvent event;
};

class System {
public:
    virtual ~System() = default;
    // Pointer events go to systems by rising PointerOrder (the UI takes them before the colliders);
    // drawing goes by rising DrawOrder (the UI draws over the world).
    virtual int PointerOrder() const { return 0; }
    virtual int DrawOrder() const { return 0; }
    // A pointer event; return true to take it, so that later systems do not see it.
    virtual bool HandlePointer(World&, const PointerInput&) { return false; }
    // Every frame while the pointer is pressed (after the events of the frame).
    virtual void PointerHeld(World&, const PointerEvent&) {}
    virtual void AfterFixedStep(World&) {}            // after each fixed step's FixedUpdate
    virtual void Animate(World&, float /*dt*/) {}     // after routines, before late updates
    virtual void Draw(World&, DrawList&) {}
    virtual void EndFrame(World&) {}                  // after destruction
};

}  // namespace engine

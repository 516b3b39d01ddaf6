#pragma once
// What a component hears of the pointer and of trigger contacts.
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

struct PointerEvent {
    Vec2 screen;        // pointer position in window pixels, origin top-left
    Vec2 delta;         // movement since the previous pointer event
    Vec3 world;         // the same position through the main camera, z = 0
    int button = 0;     // 0 = primary
};

struct TriggerContact {
    ObjectRef other;             // the object whose collider touched ours
    ComponentId other_collider;  // that collider
};

}  // namespace engine

#pragma once
// Queries against the colliders of a scene, for the game (from a component, its own scene):
//
//   if (RaycastHit2D hit = Physics2D::Raycast(scene(), input().mousePosition(), _layerMask)) ...
//
// The world is seen side-on through an orthographic camera, so a ray from the camera through the
// pointer meets exactly the colliders under that point, at any depth. Of several, the front-most
// wins: the higher sprite sorting order, then the smallest world z, then the collider made last.
//
// Which layers touch each other is a matrix of the scene's world (its PhysicsSystem), all pairs on at
// start: a crowd of zombies on one layer need not look at each other, for instance.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider_2d.h"

namespace engine {

class Scene;

struct RaycastHit2D {
    Ref<BoxCollider2D> collider;  // tests false when nothing was hit
    Vec2 point;                   // where the ray met the collider, in world units
    explicit operator bool() const { return static_cast<bool>(collider); }
    ObjectRef object() const;
};

struct Physics2D {
    // The front-most live collider in the layers of `layer_mask` that contains the world point.
    static Ref<BoxCollider2D> OverlapPoint(const Scene& scene, Vec2 world, uint32_t layer_mask = kAllLayers);
    // A ray from the scene's main camera through a screen position (window pixels); no hit without a
    // camera.
    static RaycastHit2D Raycast(const Scene& scene, Vec2 screen, uint32_t layer_mask = kAllLayers);

    // The same search as OverlapPoint; null when nothing is there.
    static BoxCollider2D* FrontMost(const Scene& scene, Vec2 world, uint32_t layer_mask);

    // Contacts between colliders of layers a and b (0..31) in the scene's world are ignored, or no
    // longer ignored. A world without physics has no contacts to ignore.
    static void IgnoreLayerCollision(const Scene& scene, int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(const Scene& scene, int a, int b);
};

}  // namespace engine

#pragma once
// Queries against the colliders of the current scene, for the game:
//
//   if (RaycastHit2D hit = Physics2D::Raycast(Input::mousePosition(), _layerMask)) ...
//
// The world is seen side-on through an orthographic camera, so a ray from the camera through the
// pointer meets exactly the colliders under that point, at any depth. Of several, the front-most
// wins: the higher sprite sorting order, then the smallest world z, then the collider made last.
//
// Which layers touch each other is a matrix, all pairs on at start: a crowd of zombies on one layer
// need not look at each other, for instance.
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
    static Ref<BoxCollider2D> OverlapPoint(Vec2 world, uint32_t layer_mask = kAllLayers);
    // A ray from the main camera through a screen position (window pixels); no hit without a camera.
    static RaycastHit2D Raycast(Vec2 screen, uint32_t layer_mask = kAllLayers);

    // The same search in a given scene; null when nothing is there.
    static BoxCollider2D* FrontMost(const Scene& scene, Vec2 world, uint32_t layer_mask);

    // Contacts between colliders of layers a and b (0..31) are ignored, or no longer ignored.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // The layers a collider of `layer` touches, as a mask.
    static uint32_t CollisionMask(int layer);
    static void ResetLayerCollisions();  // all pairs touch again
};

}  // namespace engine

/*
 * Applies the scene's layer settings as the component wakes: ignored pairs go out one at a time,
 * tap-first layers as a single mask.
 */
#include "engine/physics/physics_layer_settings.h"

#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/time/world.h"
#include "engine/system/log.h"

namespace engine {

void PhysicsLayerSettings::Awake() {
    for (const LayerPair& p : ignoredPairs) {
        // PhysicsSystem drops an out-of-range layer silently, so the warning is given here; the
        // remaining pairs still apply.
        if (p.a < 0 || p.a > 31 || p.b < 0 || p.b > 31) {
            Log::Warning("PhysicsLayerSettings: layers run from 0 to 31, not " + std::to_string(p.a) + " and " +
                         std::to_string(p.b));
            continue;
        }
        Physics2D::IgnoreLayerCollision(scene(), p.a, p.b);
    }
    uint32_t first = 0;
    for (int32_t layer : tapFirstLayers) {
        if (layer < 0 || layer > 31) {
            Log::Warning("PhysicsLayerSettings: layers run from 0 to 31, not " + std::to_string(layer));
            continue;
        }
        // Layers 3 and 5 set bits 3 and 5; a repeated layer changes nothing.
        first |= LayerBit(layer);
    }
    // Without a world or its physics system the mask is dropped without a warning.
    if (World* world = scene().world())
        if (PhysicsSystem* physics = world->GetSystem<PhysicsSystem>()) physics->SetTapFirstLayers(first);
}

}  // namespace engine

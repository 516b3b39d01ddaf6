#pragma once
// A tap on a zombie makes an explosion effect where the pointer is: a press of "Fire1" whose ray from
// the main camera meets a collider in the given layers.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class ExplosionOnZombie : public engine::Component {
  public:
    void Update() override;

    // The ray test of a press, and the effect if it meets something.
    void SpawningExplosionOnZombie();
    void SpawningExplosion(engine::Vec3 at);

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_explosionObject", _explosionObject);
        v.Field("_layerMask", _layerMask);
    }

    engine::ObjectRef _explosionObject;
    // The physics layers, one bit each.
    int32_t _layerMask = -1;

  private:
    bool _fireHeld = false;  // "Fire1" as it was the frame before: a press is its change to held
};

}  // namespace game

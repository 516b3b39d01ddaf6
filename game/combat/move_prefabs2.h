#pragma once
// Walks the zombie to the first figure on the field, or off to the left edge when there is none:
// 2 world units a second, a boss 0.5.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/combat/mobs_collision.h"

namespace game {

class MovePrefabs2 : public engine::Component {
  public:
    void FixedUpdate() override;
    // The walk step; the bite routine calls it when its figure is gone or down.
    void MovedPrefabs();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_movePos", _movePos);
        v.Field("_IsWalk", _IsWalk);
    }

    engine::Vec3 _movePos;
    // While set and the zombie lives, the walk step runs every fixed step.
    bool _IsWalk = false;

  private:
    MobsCollision* Health();
    engine::Ref<MobsCollision> _health;
};

}  // namespace game

#pragma once
// Walks an earlier zombie to the first figure on the field: a tween at two world units a second, with
// a fresh start toward the then-first figure every ten seconds. With no figure left it stops where it
// is and walks off to the left at its own speed.
#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace game {

class MovePrefabsEnemy : public engine::Component {
  public:
    static constexpr float kSecondsPerUnit = 0.5f;
    static constexpr float kRetargetSeconds = 10;

    void Update() override { MovedPrefabs(); }

    void MovedPrefabs();
    engine::Routine Move();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("isMove", isMove);
    }

    // World units per second when no figure is left.
    float speed = 1;
    // A move toward a figure is running.
    bool isMove = false;
};

}  // namespace game

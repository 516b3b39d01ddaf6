#pragma once
// Tap damage: a press on the zombie deals the touch character's damage, undiminished.
#include "engine/core/component.h"

namespace game {

class ClickOnEnemy2 : public engine::Component {
  public:
    void Start() override { _IsShoot = false; }
    // Keeps the tap damage equal to the touch character's.
    void FixedUpdate() override;
    void OnPointerDown(const engine::PointerEvent&) override;

    void Damaging();
    bool IsShoot() const { return _IsShoot; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_damageOnEnemy", _damageOnEnemy);
        v.Field("_IsShoot", _IsShoot);
    }

    float _damageOnEnemy = 0;

  private:
    bool _IsShoot = false;
};

}  // namespace game

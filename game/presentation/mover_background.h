#pragma once
// Moves the scenery left while it is moving. Holding the space key stops it from the next frame on
// (a control for trying things out) without ending the move.
#include "engine/core/component.h"

namespace game {

class MoverBackground : public engine::Component {
  public:
    void Start() override { _speed = _speedBackground; }
    void Update() override;

    void Fields(engine::FieldVisitor& v) override { v.Field("_speedBackground", _speedBackground); }

    // World units per second.
    float _speedBackground = 1;
    bool _IsStop = false;
    float _speed = 0;
};

}  // namespace game

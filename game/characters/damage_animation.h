#pragma once
// The shot effect copied onto a zombie that is hit: it plays its animation once and then removes
// its object.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/animator.h"

namespace game {

class DamageAnimation : public engine::Component {
  public:
    void Update() override;

    void Fields(engine::FieldVisitor& v) override { v.Field("_animator", _animator); }

    engine::Ref<engine::Animator> _animator;
};

}  // namespace game

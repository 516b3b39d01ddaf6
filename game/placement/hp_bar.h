#pragma once
// The small bar under a figure: fills its slider from the figure's `healthPlayer`.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/slider.h"
#include "game/placement/draggable_players.h"

namespace game {

class HpBar : public engine::Component {
  public:
    void Start() override { SetMaxValue(); }

    // Maximum and value both become `healthPlayer`.
    void SetMaxValue();
    // Only the value becomes `healthPlayer`.
    void SetValue();

    engine::ObjectRef HealthBarObject() const { return _healthBarObject; }
    void HealthBarObject(engine::ObjectRef bar) { _healthBarObject = bar; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_healthBarObject", _healthBarObject);
        v.Field("_sliderBar", _sliderBar);
        v.Field("_draggablePlayers", _draggablePlayers);
    }

    engine::ObjectRef _healthBarObject;
    engine::Ref<engine::Slider> _sliderBar;
    engine::Ref<DraggablePlayers> _draggablePlayers;
};

}  // namespace game

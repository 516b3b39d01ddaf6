#pragma once
// A bar in the world, such as the health bar under a figure: a maximum, a value, and a fill sprite
// that covers the share value / maximum of the bar's width, growing from the bar's left edge. The fill
// is a SpriteRenderer on another object (usually a child); the slider sets its size and position.
//
//   {"type": "Slider", "fields": {"maxValue": 100, "value": 100, "width": 1.2, "height": 0.14,
//                                 "_fill": "@hpFill"}}
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

class Slider : public Component {
  public:
    float maxValue = 1;
    float value = 1;
    float width = 1;     // world units, centred on the slider's object
    float height = 0.1f;
    Ref<SpriteRenderer> _fill;

    void Fields(FieldVisitor& v) override {
        v.Field("maxValue", maxValue);
        v.Field("value", value);
        v.Field("width", width);
        v.Field("height", height);
        v.Field("_fill", _fill);
    }
    void Awake() override { Refresh(); }

    // The value is kept within 0..maximum; a maximum below 0 counts as 0.
    void SetMaxValue(float max);
    void SetValue(float v);
    // Filled share, 0 to 1 (0 for a maximum of 0).
    float Fraction() const;

  private:
    void Refresh();
};

}  // namespace engine

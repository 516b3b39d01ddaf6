#pragma once
// Scrolls its object's children (equal layers laid side by side) to the left at a steady speed and
// moves each layer that has left the view round to the right end, so the strip never runs out. One
// object per depth gives parallax.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace holdline::demo {

class DemoScroll : public engine::Component {
  public:
    float speed = 1;       // world units per second
    float layerWidth = 1;  // world units; the layers are this far apart

    void Fields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("layerWidth", layerWidth);
    }

    void Update() override;
};

}  // namespace holdline::demo

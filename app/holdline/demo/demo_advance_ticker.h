#pragma once
// The scenery demo's stand-in for the level advance: every `interval` seconds it sets the scenery
// moving, as an advance does; the scenery itself stops a second after its next recycle.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace holdline::demo {

class DemoAdvanceTicker : public engine::Component {
  public:
    float interval = 8;

    void Fields(engine::FieldVisitor& v) override { v.Field("interval", interval); }
    void Start() override { InvokeRepeating("Advance", interval, interval); }
    void Advance();
};

}  // namespace holdline::demo

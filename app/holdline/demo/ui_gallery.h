#pragma once
// Drives the UI gallery (content/ui/ui-gallery.xml): counts clicks on "Button_Count", switches
// "Button_Disabled" on and off from "Button_Toggle", and slides "Slider" back and forth by its
// translation, which its style puts under a one-second transition.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace holdline::demo {

class UIGallery : public engine::Component {
  public:
    float interval = 2;    // seconds between slides
    float distance = 220;  // pixels

    void Fields(engine::FieldVisitor& v) override {
        v.Field("interval", interval);
        v.Field("distance", distance);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    int clicks_ = 0;
    float timer_ = 0;
    bool out_ = false;
};

}  // namespace holdline::demo

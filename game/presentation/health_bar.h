#pragma once
// HealthBar: the custom element that shows a fighter's health as a fraction from 0 to 1. It draws the
// template "HealthBar" (a frame "healthbar" holding "backgraund" and "foregraund") and shows the value
// by scaling the foreground along one axis. Documents declare it as <HudElement.HealthBar width="120"
// height="12" value="1" fill-type="Horizontal"/>; fill-color and back-color ("#62c85a") paint the health
// left and the health lost in place of the template's red, for the line's own figures.
#include <cstdint>

#include "engine/ui/element_factory.h"
#include "engine/ui/visual_element.h"

namespace HudElement {

class HealthBar : public engine::ui::VisualElement {
  public:
    enum class FillType { Horizontal = 0, Vertical = 1 };

    // Size in pixels, read from the document when the bar is built; changing them later does not
    // resize it.
    int32_t width = 0;
    int32_t height = 0;
    FillType fillType = FillType::Horizontal;
    engine::ui::ElementRef<engine::ui::VisualElement> hpparent;
    engine::ui::ElementRef<engine::ui::VisualElement> hpbackgraund;
    engine::ui::ElementRef<engine::ui::VisualElement> hpforeground;
    float m_value = 0;

    // The stored value clamped to [0, 1]; the clamped number is stored back.
    float value();
    // Stores `newValue` as it is and redraws, unless it equals the stored value exactly.
    void value(float newValue);
    // Stores `newValue` without redrawing.
    void SetValueWithoutNotify(float newValue);
    // Scales the foreground to the stored value (clamped, and stored back).
    void FillHealth();

    // Reads the attributes, then builds the bar from the template.
    class Traits : public engine::ui::ElementTraits {
      public:
        void Init(engine::ui::VisualElement& element, const engine::ui::AttributeBag& bag,
                  const engine::ui::CreationContext& cc) const override;
        void AttributeNames(std::vector<std::string>& out) const override;

      private:
        engine::ui::IntAttribute width_{"width", 300};
        engine::ui::IntAttribute height_{"height", 50};
        engine::ui::FloatAttribute value_{"value", 1};
        engine::ui::EnumAttribute<FillType> fillType_{
            "fill-type", FillType::Horizontal, {"Horizontal", "Vertical"}};
        engine::ui::StringAttribute fillColor_{"fill-color", ""};
        engine::ui::StringAttribute backColor_{"back-color", ""};
    };
    class Factory : public engine::ui::ElementFactory<HealthBar, Traits> {};

    static constexpr const char* kTypeName = "HudElement.HealthBar";
    static constexpr const char* kTemplate = "HealthBar";
};

}  // namespace HudElement

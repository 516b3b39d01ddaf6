#pragma once
// A button that a document can ship switched off: <ButtonThatCanBeDisabled text="Buy" enabled="false"/>.
#include <string>
#include <vector>

#include "engine/ui/button.h"

namespace game {

class ButtonThatCanBeDisabled : public engine::ui::Button {
  public:
    // The button's own flag, whatever its parents say; writing it enables or disables the button.
    bool enabled() const { return enabledSelf(); }
    void enabled(bool on) { SetEnabled(on); }

    // The button's attributes, and "enabled" (true when absent).
    class Traits : public engine::ui::Button::Traits {
      public:
        void Init(engine::ui::VisualElement& element, const engine::ui::AttributeBag& bag,
                  const engine::ui::CreationContext& cc) const override;
        void AttributeNames(std::vector<std::string>& out) const override;

      private:
        engine::ui::BoolAttribute enabled_{"enabled", true};
    };
    class Factory : public engine::ui::ElementFactory<ButtonThatCanBeDisabled, Traits> {};

    static constexpr const char* kTypeName = "ButtonThatCanBeDisabled";
};

}  // namespace game

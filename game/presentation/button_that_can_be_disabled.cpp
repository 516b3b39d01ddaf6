/*
 * Extends the base button's attribute handling with one more attribute: the base step runs first
 * in both methods, then "enabled" is applied to the element or its name is added to the list.
 */
#include "game/presentation/button_that_can_be_disabled.h"

namespace game {

void ButtonThatCanBeDisabled::Traits::Init(engine::ui::VisualElement& element,
                                           const engine::ui::AttributeBag& bag,
                                           const engine::ui::CreationContext& cc) const {
    engine::ui::Button::Traits::Init(element, bag, cc);
    element.SetEnabled(enabled_.GetValueFromBag(bag, cc));
}

void ButtonThatCanBeDisabled::Traits::AttributeNames(std::vector<std::string>& out) const {
    engine::ui::Button::Traits::AttributeNames(out);
    out.push_back(enabled_.name);
}

}  // namespace game

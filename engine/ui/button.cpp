/*
 * A press arms the button, and the release raises clicked if the pointer is still over it and the
 * button is enabled.
 */
#include "engine/ui/button.h"

namespace engine::ui {

Button::Button() {
    SetTypeName("Button");
    // The stock look; documents and code restyle it.
    style().backgroundImage = "ui/button";
    style().textAlign = TextAlign::Center;
    style().padding = {6, 12, 6, 12};
    style().margin = {2, 2, 2, 2};
    style().color = Color::FromRgba8(40, 30, 20);
}

void Button::OnPointerPressed() {
    pressed_ = true;
}

void Button::OnPointerReleased(bool over_element) {
    const bool was_pressed = pressed_;
    // Cleared before Click, so handlers already see pressed() as false.
    pressed_ = false;
    if (was_pressed && over_element) Click();
}

void Button::Click() {
    if (!enabledInHierarchy()) return;
    clicked.Raise();
}

}  // namespace engine::ui

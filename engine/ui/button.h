#pragma once
// Button: a text element that takes presses. A click (press and release over the same enabled,
// shown button) raises `clicked`; handlers are added and removed through it.
#include "engine/core/events.h"
#include "engine/ui/element_factory.h"
#include "engine/ui/text_element.h"

namespace engine::ui {

class Button : public TextElement {
  public:
    Button();

    // A button's attributes are a text element's; derived buttons extend these.
    class Traits : public TextElementTraits {};
    class Factory : public ElementFactory<Button, Traits> {};

    Event<> clicked;

    bool pressed() const { return pressed_; }

    bool TakesPointer() const override { return true; }
    void OnPointerPressed() override;
    void OnPointerReleased(bool over_element) override;

    // What a click does; the UI system calls it for a press and release over the button.
    void Click();

  private:
    bool pressed_ = false;
};

}  // namespace engine::ui

/*
 * Click handlers are tied to the component's enabled time: OnEnable adds them with this as the
 * key, and OnDisable removes them by that key. Elements are looked up by name at each use, and a
 * missing document or element just skips the work. Update runs the slide on its own timer.
 */
#include "app/holdline/demo/ui_gallery.h"

#include <string>

#include "engine/time/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"

namespace holdline::demo {

using engine::ui::Button;
using engine::ui::UIDocument;

void UIGallery::OnEnable() {
    auto* doc = GetComponent<UIDocument>();
    if (!doc) return;
    engine::ui::VisualElement* root = doc->rootVisualElement();
    if (auto* count = root->Q<Button>("Button_Count")) {
        // Removing first keeps one handler per button if OnEnable runs again; with two, a click
        // would add 2 to the count.
        count->clicked.RemoveByKey(this);
        count->clicked.Add(
            [this] {
                auto* d = GetComponent<UIDocument>();
                // The count rises only when the label is found, as the increment sits inside this
                // branch.
                if (auto* label = d ? d->rootVisualElement()->Q<engine::ui::Label>("Text_Clicks") : nullptr)
                    label->text = "Clicks: " + std::to_string(++clicks_);
            },
            this);
    }
    if (auto* toggle = root->Q<Button>("Button_Toggle")) {
        toggle->clicked.RemoveByKey(this);
        toggle->clicked.Add(
            [this] {
                auto* d = GetComponent<UIDocument>();
                if (auto* target = d ? d->rootVisualElement()->Q<Button>("Button_Disabled") : nullptr)
                    target->SetEnabled(!target->enabledSelf());
            },
            this);
    }
}

void UIGallery::OnDisable() {
    auto* doc = GetComponent<UIDocument>();
    if (!doc) return;
    // The handlers capture this, so they must not stay on the buttons once the component is gone.
    for (const char* name : {"Button_Count", "Button_Toggle"})
        if (auto* b = doc->rootVisualElement()->Q<Button>(name)) b->clicked.RemoveByKey(this);
}

void UIGallery::Update() {
    timer_ += time().deltaTime();
    if (timer_ < interval) return;
    // Time past the interval is dropped, not carried over: at an interval of 2, reaching 2.01
    // still restarts from 0.
    timer_ = 0;
    out_ = !out_;
    auto* doc = GetComponent<UIDocument>();
    if (auto* slider = doc ? doc->rootVisualElement()->Q("Slider") : nullptr)
        slider->style().translate = {out_ ? distance : 0.0f, 0};
}

}  // namespace holdline::demo

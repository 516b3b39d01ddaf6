/*
 * Builds a health bar from a template and draws its value by scaling the foreground part.
 * Traits::Init reads the attributes, loads the template, keeps references to its parts, sizes and
 * paints them, and ends with the first real draw. After that, writing a different value goes
 * straight to FillHealth, which clamps the number and sets the scale along the axis chosen by
 * fillType. Until the foreground exists, a write is only stored.
 */
#include "game/presentation/health_bar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/system/log.h"
#include "engine/ui/style.h"
#include "engine/ui/ui_asset.h"

namespace HudElement {

using engine::ui::Length;

namespace {
// A health of infinity over infinity is not a number; it shows as an empty bar, never as a bar scaled
// by NaN (std::clamp lets NaN through).
float NumberOrZero(float v) {
    return std::isnan(v) ? 0.0f : v;
}
}  // namespace

float HealthBar::value() {
    m_value = std::clamp(NumberOrZero(m_value), 0.0f, 1.0f);
    return m_value;
}

void HealthBar::value(float newValue) {
    // Cleaned before the comparison: NaN equals nothing, itself included, so it would otherwise
    // pass as a change on each write.
    newValue = NumberOrZero(newValue);
    if (newValue == m_value) return;  // exact: the same value written twice redraws once
    m_value = newValue;
    FillHealth();
}

void HealthBar::SetValueWithoutNotify(float newValue) {
    m_value = NumberOrZero(newValue);
}

void HealthBar::FillHealth() {
    engine::ui::VisualElement* foreground = hpforeground.get();
    if (!foreground) return;
    // Reading through value() also stores the clamped number. Writing 1.5 to a built bar leaves 1
    // in m_value, so a second 1.5 counts as a change and redraws.
    const float v = value();
    switch (fillType) {
        case FillType::Horizontal:
            foreground->style().scale = {v, 1};
            break;
        case FillType::Vertical:
            foreground->style().scale = {1, v};
            break;
    }
}

void HealthBar::Traits::Init(engine::ui::VisualElement& element, const engine::ui::AttributeBag& bag,
                             const engine::ui::CreationContext& cc) const {
    ElementTraits::Init(element, bag, cc);
    auto& bar = static_cast<HealthBar&>(element);
    bar.width = width_.GetValueFromBag(bag, cc);
    bar.height = height_.GetValueFromBag(bag, cc);
    bar.value(value_.GetValueFromBag(bag, cc));  // nothing to draw yet: the template is not loaded
    bar.fillType = fillType_.GetValueFromBag(bag, cc);

    bar.Clear();
    if (auto asset = engine::ui::UIAsset::LoadTemplate(kTemplate)) {
        auto content = asset->Instantiate();
        // The parts are looked up while content still owns the tree; the move into the bar below
        // leaves nothing to query.
        bar.hpparent = content->Q("healthbar");
        bar.hpbackgraund = content->Q("backgraund");
        bar.hpforeground = content->Q("foregraund");
        bar.Add(std::move(content));
    }
    if (engine::ui::VisualElement* frame = bar.hpparent.get()) {
        frame->style().width = Length::Px(static_cast<float>(bar.width));
        frame->style().height = Length::Px(static_cast<float>(bar.height));
    }
    bar.style().width = Length::Px(static_cast<float>(bar.width));
    bar.style().height = Length::Px(static_cast<float>(bar.height));
    const std::pair<const engine::ui::StringAttribute*, engine::ui::VisualElement*> paints[] = {
        {&fillColor_, bar.hpforeground.get()}, {&backColor_, bar.hpbackgraund.get()}};
    // A colour that is empty or does not parse leaves the template's own paint in place; only the
    // second is logged.
    for (const auto& [attribute, part] : paints) {
        const std::string text = attribute->GetValueFromBag(bag, cc);
        if (text.empty() || !part) continue;
        engine::Color color;
        if (engine::ui::ParseColor(text, color))
            part->style().backgroundColor = color;
        else
            engine::Log::Warning("HudElement.HealthBar: " + attribute->name + " \"" + text + "\" is not a colour");
    }
    // Needed although the value is already stored: when it was set, neither the foreground nor
    // fillType was ready.
    bar.FillHealth();
}

void HealthBar::Traits::AttributeNames(std::vector<std::string>& out) const {
    ElementTraits::AttributeNames(out);
    out.insert(out.end(), {width_.name, height_.name, value_.name, fillType_.name, fillColor_.name, backColor_.name});
}

}  // namespace HudElement

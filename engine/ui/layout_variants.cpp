/*
 * Keeps one style sheet per layout name in a list searched in order, and moves a whole tree of
 * elements from one layout to another, going down through the children.
 */
#include "engine/ui/layout_variants.h"

#include "engine/ui/visual_element.h"

namespace engine::ui {

StyleSheet& LayoutVariants::RulesOf(std::string_view name) {
    for (auto& [n, sheet] : sheets_)
        if (n == name) return sheet;
    // Adding another name can move the sheets, so do not keep this reference across such a call.
    return sheets_.emplace_back(std::string(name), StyleSheet{}).second;
}

const StyleSheet* LayoutVariants::Find(std::string_view name) const {
    for (const auto& [n, sheet] : sheets_)
        if (n == name) return &sheet;
    return nullptr;
}

bool LayoutVariants::AnyMatches(const VisualElement& element) const {
    for (const auto& [n, sheet] : sheets_)
        if (sheet.AnyRuleMatches(element)) return true;
    return false;
}

void SwitchLayout(VisualElement& root, std::string_view from, std::string_view to) {
    if (const ElementLayouts* layouts = root.layouts()) {
        // Undo first: restoring after ApplyTo would wipe properties that both layouts set.
        if (const StyleSheet* old = layouts->variants->Find(from)) old->RestoreFrom(layouts->built, root);
        if (const StyleSheet* next = layouts->variants->Find(to)) next->ApplyTo(root);
    }
    for (VisualElement* child : root.Children()) SwitchLayout(*child, from, to);
}

}  // namespace engine::ui

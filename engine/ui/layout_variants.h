#pragma once
// A document's rules for its other layouts: `<Style layout="phone">` blocks. The document is built in
// its default layout (its plain <Style> blocks and inline styles); switching it to another layout
// applies that layout's rules over everything else, and switching back puts each property those rules
// set back to the value the element was built with. Layout rules are for sizes, places and fonts: a
// property the game also writes while playing (display, visibility, translate) would be reset by a
// switch, so they leave those alone.
//
// Which layout a document shows is the UI system's choice (ui_system.h): "phone" where one view pixel
// is small on the screen, "" (the default) elsewhere.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/style.h"
#include "engine/ui/style_sheet.h"

namespace engine::ui {

class VisualElement;

class LayoutVariants {
  public:
    static constexpr size_t kMaxLayouts = 8;  // per document


    // The rules of layout `name`, made on first use.
    StyleSheet& RulesOf(std::string_view name);
    const StyleSheet* Find(std::string_view name) const;
    bool empty() const { return sheets_.empty(); }
    size_t count() const { return sheets_.size(); }
    // Whether any layout has a rule for `element`.
    bool AnyMatches(const VisualElement& element) const;

  private:
    std::vector<std::pair<std::string, StyleSheet>> sheets_;
};

// What an element built from a document with layouts keeps: the document's layouts and the style it
// was built with.
struct ElementLayouts {
    std::shared_ptr<const LayoutVariants> variants;
    Style built;
};

// Switches every element under `root` (itself included) from layout `from` to layout `to`.
void SwitchLayout(VisualElement& root, std::string_view from, std::string_view to);

}  // namespace engine::ui

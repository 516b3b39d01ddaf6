#pragma once
// A document's style sheet: rules of the form `selectors { declarations }`, written in a <Style>
// element of the document. A selector names a type, classes and a name, together or alone:
// `Label`, `.marker`, `#Text_Level_1`, `Button.buy`, `HudElement.HealthBar` (a dot before a capital
// continues a namespaced type name, so class names start in lower case); several are separated by
// commas; `/* */` comments are allowed. Matching rules apply from the least specific (types, then classes,
// then names) to the most, in file order among equals; an element's inline style comes after all of them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class VisualElement;
struct Style;

class StyleSheet {
  public:
    // Adds the rules of `text`; problems (bad syntax, unknown properties) are appended to `problems`.
    void Parse(std::string_view text, std::string& problems);
    void ApplyTo(VisualElement& element) const;
    bool AnyRuleMatches(const VisualElement& element) const;
    // Puts every property that a rule matching `element` sets back to its value in `built`.
    void RestoreFrom(const Style& built, VisualElement& element) const;
    bool empty() const { return rules_.empty(); }

  private:
    struct Selector {
        std::string type;
        std::vector<std::string> classes;
        std::string name;
        int specificity = 0;
    };
    struct Rule {
        Selector selector;
        std::shared_ptr<const std::string> declarations;  // shared by the selectors of one block
        size_t order = 0;
    };
    static bool Matches(const Selector& s, const VisualElement& e);
    std::vector<Rule> rules_;
};

}  // namespace engine::ui

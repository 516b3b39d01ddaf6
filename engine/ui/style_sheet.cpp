/*
 * Turns style sheet text into a list of rules sorted by specificity and runs that list against
 * elements. Parsing strips the comments, cuts the text at braces and commas and stores one rule
 * per selector. Applying walks the sorted list from front to back, so a later match overwrites
 * what an earlier one set. Declarations are kept as text, and ApplyDeclarations reads them again
 * for each element a rule matches.
 */
#include "engine/ui/style_sheet.h"

#include <algorithm>
#include <cctype>

#include "engine/system/log.h"
#include "engine/ui/visual_element.h"

namespace engine::ui {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string StripComments(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
            out += ' ';
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Every element is matched against every rule: far more than a document needs is refused.
constexpr size_t kMaxRules = 4096;

}  // namespace

void StyleSheet::Parse(std::string_view raw, std::string& problems) {
    const std::string text = StripComments(raw);
    auto complain = [&](const std::string& what) {
        if (!problems.empty()) problems += '\n';
        problems += what;
    };
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        if (open == std::string::npos) {
            if (!Trim(std::string_view(text).substr(i)).empty()) complain("text after the last rule");
            break;
        }
        // The first closing brace ends the block, even inside quotes, so declarations can't
        // contain one.
        const size_t close = text.find('}', open);
        if (close == std::string::npos) {
            complain("a rule without its closing brace");
            break;
        }
        const std::string_view selectors = std::string_view(text).substr(i, open - i);
        const auto declarations = std::make_shared<const std::string>(text.substr(open + 1, close - open - 1));
        i = close + 1;

        // Check the declarations once, here, so a typo is reported when the document loads.
        Style scratch;
        std::string decl_problems;
        // A block with bad declarations still gets its rules, because ApplyDeclarations skips just
        // the bad ones each time.
        if (!ApplyDeclarations(*declarations, scratch, &decl_problems)) complain(decl_problems);

        size_t start = 0;
        // The test is <= so that a trailing comma is noticed: for "a," the second round starts at
        // 2, the size, and finds an empty selector.
        while (start <= selectors.size()) {
            size_t comma = selectors.find(',', start);
            if (comma == std::string_view::npos) comma = selectors.size();
            const std::string_view one = Trim(selectors.substr(start, comma - start));
            start = comma + 1;
            if (one.empty()) {
                complain("an empty selector");
                continue;
            }
            if (rules_.size() >= kMaxRules) {
                complain("more than " + std::to_string(kMaxRules) + " rules; the rest are left out");
                // The break leaves just the selector loop; moving i to the end stops the outer one
                // too. The rules kept so far are still sorted below.
                i = text.size();
                break;
            }
            Selector sel;
            bool ok = true;
            size_t k = 0;
            // Type first (dots inside a type name belong to its namespace), then .class and #name parts.
            if (one[0] != '.' && one[0] != '#') {
                size_t e = 0;
                // The type ends at '#' or at a dot followed by something other than a capital:
                // "HudElement.HealthBar.low" gives the type "HudElement.HealthBar" and leaves
                // ".low" for the next loop.
                while (e < one.size() && one[e] != '#' &&
                       !(one[e] == '.' && e + 1 < one.size() &&
                         !std::isupper(static_cast<unsigned char>(one[e + 1]))))
                    ++e;
                sel.type = std::string(one.substr(0, e));
                // An empty type matches every element and adds nothing to the specificity.
                if (sel.type == "*") sel.type.clear();
                k = e;
            }
            while (ok && k < one.size()) {
                const char mark = one[k++];
                size_t e = k;
                while (e < one.size() && IsNameChar(one[e]) && one[e] != '.') ++e;
                const std::string part(one.substr(k, e - k));
                if (part.empty() || (mark != '.' && mark != '#'))
                    ok = false;
                else if (mark == '.')
                    sel.classes.push_back(part);
                else
                    sel.name = part;
                k = e;
            }
            // The type was cut out above without looking at its characters. A space fails here, so
            // "Panel Label" is refused rather than read as a nested selector.
            for (char c : sel.type)
                if (!IsNameChar(c)) ok = false;
            if (!ok) {
                complain("selector '" + std::string(one) + "' is not understood");
                continue;
            }
            // For example "Label" weighs 1, "Button.buy" 11 and "#Text_Level_1" 100.
            sel.specificity = (sel.name.empty() ? 0 : 100) + 10 * static_cast<int>(sel.classes.size()) +
                              (sel.type.empty() ? 0 : 1);
            rules_.push_back({std::move(sel), declarations, rules_.size()});
        }
    }
    // The sort must be stable: Parse can run several times on one sheet, and rules of equal weight
    // have to stay in the order they were added.
    std::stable_sort(rules_.begin(), rules_.end(), [](const Rule& a, const Rule& b) {
        return a.selector.specificity < b.selector.specificity;
    });
}

// An empty type or name sets no condition, while every listed class must be present.
bool StyleSheet::Matches(const Selector& s, const VisualElement& e) {
    if (!s.type.empty() && s.type != e.typeName()) return false;
    if (!s.name.empty() && s.name != e.name) return false;
    for (const auto& c : s.classes)
        if (!e.ClassListContains(c)) return false;
    return true;
}

void StyleSheet::ApplyTo(VisualElement& element) const {
    // The declarations were checked when the sheet was parsed.
    for (const Rule& r : rules_)
        if (Matches(r.selector, element)) ApplyDeclarations(*r.declarations, element.style());
}

bool StyleSheet::AnyRuleMatches(const VisualElement& element) const {
    for (const Rule& r : rules_)
        if (Matches(r.selector, element)) return true;
    return false;
}

// Nothing records which rules were applied, so this matches again. It undoes ApplyTo only while
// the element's type, name and classes still select the same rules.
void StyleSheet::RestoreFrom(const Style& built, VisualElement& element) const {
    for (const Rule& r : rules_)
        if (Matches(r.selector, element)) CopyDeclaredProperties(*r.declarations, built, element.style());
}

}  // namespace engine::ui

/*
 * Turns a document's tag and its attribute strings into a UI element. ElementRegistry::Create
 * looks up the tag's factory, warns about attributes that the factory's traits do not list, and
 * has the factory make the element and run the traits' Init. The base Init sets name, classes and
 * styles; derived traits then read their own values through the typed attribute structs, where a
 * bad number, flag or enum name is logged and replaced by the default.
 */
#include "engine/ui/element_factory.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/system/log.h"
#include "engine/ui/button.h"
#include "engine/ui/style_sheet.h"
#include "engine/ui/text_element.h"

namespace engine::ui {
namespace {

void WarnBadValue(const CreationContext& cc, const std::string& attribute, const std::string& value,
                  std::string_view expected) {
    Log::Warning("UI " + cc.source + ": attribute " + attribute + "=\"" + value + "\" is not " +
                 std::string(expected) + "; using the default");
}

// Text of nothing but spaces becomes empty. The unsigned char parameter matters: isspace is
// undefined for negative char values.
std::string Trimmed(std::string s) {
    const auto not_space = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), not_space));
    s.erase(std::find_if(s.rbegin(), s.rend(), not_space).base(), s.end());
    return s;
}

using FactoryMap = std::map<std::string, std::unique_ptr<IElementFactory>, std::less<>>;

void AddBuiltIns(FactoryMap& map) {
    map["VisualElement"] = std::make_unique<ElementFactory<VisualElement, ElementTraits>>();
    map["TemplateContainer"] = std::make_unique<ElementFactory<VisualElement, ElementTraits>>();
    map["Label"] = std::make_unique<ElementFactory<Label, TextElementTraits>>();
    map["Button"] = std::make_unique<Button::Factory>();
}

// Built on first use, so types can be registered before main runs, whatever the order of static
// initialisation.
FactoryMap& Factories() {
    static FactoryMap map = [] {
        FactoryMap m;
        AddBuiltIns(m);
        return m;
    }();
    return map;
}

}  // namespace

// Leaves out untouched when the name is absent.
bool AttributeBag::TryGet(std::string_view name, std::string& out) const {
    auto it = values_.find(name);
    if (it == values_.end()) return false;
    out = it->second;
    return true;
}

std::string StringAttribute::GetValueFromBag(const AttributeBag& bag, const CreationContext&) const {
    std::string v;
    return bag.TryGet(name, v) ? v : defaultValue;
}

int32_t IntAttribute::GetValueFromBag(const AttributeBag& bag, const CreationContext& cc) const {
    std::string raw;
    if (!bag.TryGet(name, raw)) return defaultValue;
    const std::string v = Trimmed(raw);
    int32_t out = 0;
    // from_chars accepts a minus but no leading plus, so a plus is stepped over.
    const char* first = v.data() + (v.starts_with('+') ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, v.data() + v.size(), out);
    // The whole text must be used up: " 12 " gives 12, while "12px" stops at the p and 3000000000
    // is out of range for int32_t, so both give the default.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) {
        WarnBadValue(cc, name, raw, "a whole number");
        return defaultValue;
    }
    return out;
}

float FloatAttribute::GetValueFromBag(const AttributeBag& bag, const CreationContext& cc) const {
    std::string raw;
    if (!bag.TryGet(name, raw)) return defaultValue;
    const std::string v = Trimmed(raw);
    float out = 0;
    const char* first = v.data() + (v.starts_with('+') ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, v.data() + v.size(), out);
    // from_chars also reads inf and nan, which isfinite rejects.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out)) {
        WarnBadValue(cc, name, raw, "a number");
        return defaultValue;
    }
    return out;
}

bool BoolAttribute::GetValueFromBag(const AttributeBag& bag, const CreationContext& cc) const {
    std::string raw;
    if (!bag.TryGet(name, raw)) return defaultValue;
    std::string v = Trimmed(raw);
    // Case is ignored here, so "True" counts as true; enum names must match exactly.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (v == "true") return true;
    if (v == "false") return false;
    WarnBadValue(cc, name, raw, "true or false");
    return defaultValue;
}

// -1 stands both for an absent attribute, which is silent, and for an unknown name, which is
// logged with the list of valid ones.
int detail::EnumIndexFromBag(const AttributeBag& bag, const CreationContext& cc, const std::string& attribute,
                             const std::vector<std::string>& names) {
    std::string raw;
    if (!bag.TryGet(attribute, raw)) return -1;
    const std::string v = Trimmed(raw);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == v) return static_cast<int>(i);
    std::string expected = "one of";
    for (const auto& n : names) expected += " " + n;
    WarnBadValue(cc, attribute, raw, expected);
    return -1;
}

// Later styles override earlier ones: first the constructor's, then the sheet's, then the inline
// ones. Name and classes are set before the sheet is applied, so they are in place when it looks
// at the element.
void ElementTraits::Init(VisualElement& element, const AttributeBag& bag, const CreationContext& cc) const {
    std::string v;
    if (bag.TryGet("name", v)) element.name = v;
    if (bag.TryGet("class", v)) {
        size_t i = 0;
        // Splits at runs of spaces: " big  red " adds big, then red, and the j > i test drops the
        // empty piece after the last space.
        while (i < v.size()) {
            while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
            size_t j = i;
            while (j < v.size() && !std::isspace(static_cast<unsigned char>(v[j]))) ++j;
            if (j > i) element.AddToClassList(std::string_view(v).substr(i, j - i));
            i = j;
        }
    }
    if (cc.sheet) cc.sheet->ApplyTo(element);
    if (bag.TryGet("style", v)) {
        std::string problems;
        if (!ApplyDeclarations(v, element.style(), &problems))
            Log::Warning("UI " + cc.source + ": style of '" + element.name + "': " + problems);
    }
}

void ElementTraits::AttributeNames(std::vector<std::string>& out) const {
    out.insert(out.end(), {"name", "class", "style"});
}

void TextElementTraits::Init(VisualElement& element, const AttributeBag& bag,
                             const CreationContext& cc) const {
    ElementTraits::Init(element, bag, cc);
    // An absent attribute writes the default over any text the constructor set.
    if (auto* t = dynamic_cast<TextElement*>(&element)) t->text = text_.GetValueFromBag(bag, cc);
}

void TextElementTraits::AttributeNames(std::vector<std::string>& out) const {
    ElementTraits::AttributeNames(out);
    out.push_back(text_.name);
}

// Replacing a type destroys its old factory, so a pointer from an earlier Find must not be kept
// across this call.
void ElementRegistry::Register(std::string type_name, std::unique_ptr<IElementFactory> factory) {
    Factories()[std::move(type_name)] = std::move(factory);
}

const IElementFactory* ElementRegistry::Find(std::string_view type_name) {
    auto it = Factories().find(type_name);
    return it == Factories().end() ? nullptr : it->second.get();
}

std::shared_ptr<VisualElement> ElementRegistry::Create(std::string_view type_name, const AttributeBag& bag,
                                                       const CreationContext& cc) {
    const IElementFactory* factory = Find(type_name);
    if (!factory) return nullptr;
    std::vector<std::string> known;
    factory->traits().AttributeNames(known);
    // An unknown attribute only warns; the element is still made.
    for (const auto& [attr, value] : bag.values())
        if (std::find(known.begin(), known.end(), attr) == known.end())
            Log::Warning("UI " + cc.source + ": " + std::string(type_name) + " has no attribute '" + attr +
                         "'");
    return factory->Create(type_name, bag, cc);
}

void ElementRegistry::ResetForTests() {
    Factories().clear();
    AddBuiltIns(Factories());
}

}  // namespace engine::ui

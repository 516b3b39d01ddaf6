#pragma once
// Element types by name, for documents. Each type has a factory that makes the element and a traits
// object that reads its attributes from the document. Traits derive from the traits of the element's
// base, run the base's Init first and then read their own typed attributes (with defaults):
//
//   class MyBar : public VisualElement {
//   public:
//       class Traits : public ElementTraits { ... IntAttribute size_{"size", 10}; void Init(...) };
//       class Factory : public ElementFactory<MyBar, Traits> {};
//   };
//   ElementRegistry::Register("MyGame.MyBar", std::make_unique<MyBar::Factory>());
//
// Built in: "VisualElement", "Label", "Button", "TemplateContainer".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/visual_element.h"

namespace engine::ui {

class StyleSheet;

// The attributes of one element in a document, as written.
class AttributeBag {
  public:
    void Set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }
    bool TryGet(std::string_view name, std::string& out) const;
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

// Where an element is being created from: for messages and for the document's style sheet.
struct CreationContext {
    std::string source;                 // the document's file, for messages
    const StyleSheet* sheet = nullptr;  // the document's rules, applied before the inline style
};

// --- typed attribute descriptions: a name and a default; bad values warn and give the default ---

struct StringAttribute {
    std::string name;
    std::string defaultValue;
    std::string GetValueFromBag(const AttributeBag& bag, const CreationContext& cc) const;
};

struct IntAttribute {
    std::string name;
    int32_t defaultValue = 0;
    int32_t GetValueFromBag(const AttributeBag& bag, const CreationContext& cc) const;
};

struct FloatAttribute {
    std::string name;
    float defaultValue = 0;
    float GetValueFromBag(const AttributeBag& bag, const CreationContext& cc) const;
};

struct BoolAttribute {
    std::string name;
    bool defaultValue = false;
    bool GetValueFromBag(const AttributeBag& bag, const CreationContext& cc) const;
};

namespace detail {
// The index of `text` among `names`, or -1; warns about a bad name.
int EnumIndexFromBag(const AttributeBag& bag, const CreationContext& cc, const std::string& attribute,
                     const std::vector<std::string>& names);
}  // namespace detail

// An enumeration read by the names of its values; names[i] names the value i.
template <class E>
struct EnumAttribute {
    std::string name;
    E defaultValue{};
    std::vector<std::string> names;
    E GetValueFromBag(const AttributeBag& bag, const CreationContext& cc) const {
        const int i = detail::EnumIndexFromBag(bag, cc, name, names);
        return i < 0 ? defaultValue : static_cast<E>(i);
    }
};

// Reads the attributes every element has: "name", "class" (space separated) and "style" (inline
// declarations). The document's style sheet is applied between the classes and the inline style.
class ElementTraits {
  public:
    virtual ~ElementTraits() = default;
    virtual void Init(VisualElement& element, const AttributeBag& bag, const CreationContext& cc) const;
    // Every attribute name these traits read, the base's included: others are reported as unknown.
    virtual void AttributeNames(std::vector<std::string>& out) const;
};

// Adds "text".
class TextElementTraits : public ElementTraits {
  public:
    void Init(VisualElement& element, const AttributeBag& bag, const CreationContext& cc) const override;
    void AttributeNames(std::vector<std::string>& out) const override;

  private:
    StringAttribute text_{"text", ""};
};

class IElementFactory {
  public:
    virtual ~IElementFactory() = default;
    // Makes the element with its type name set, then reads its attributes.
    virtual std::shared_ptr<VisualElement> Create(std::string_view type_name, const AttributeBag& bag,
                                                  const CreationContext& cc) const = 0;
    virtual const ElementTraits& traits() const = 0;
};

// The standard factory: makes a T and lets TTraits read the attributes.
template <class T, class TTraits>
class ElementFactory : public IElementFactory {
  public:
    std::shared_ptr<VisualElement> Create(std::string_view type_name, const AttributeBag& bag,
                                          const CreationContext& cc) const override {
        auto element = std::make_shared<T>();
        element->SetTypeName(std::string(type_name));
        traits_.Init(*element, bag, cc);
        return element;
    }
    const ElementTraits& traits() const override { return traits_; }

  private:
    TTraits traits_;
};

class ElementRegistry {
  public:
    // Registers (or replaces) the factory for a type name; the name is the document's tag.
    static void Register(std::string type_name, std::unique_ptr<IElementFactory> factory);
    static const IElementFactory* Find(std::string_view type_name);
    // Makes an element of a registered type: its type name set, its attributes read (unknown ones
    // warned about). Null for an unknown type.
    static std::shared_ptr<VisualElement> Create(std::string_view type_name, const AttributeBag& bag,
                                                 const CreationContext& cc);
    // Back to the built-in types only.
    static void ResetForTests();
};

}  // namespace engine::ui

#pragma once
// VisualElement: one box of a UI tree. It has a name, a type name, classes, a style, children (which it
// owns), its own enabled flag, and after each layout pass its box in panel pixels. Buttons, labels and
// the game's own elements derive from it.
//
// Elements live in shared ownership so that code can keep an ElementRef: a reference that tests false
// once the element's tree is gone (a zombie's health bar dies with the zombie's document).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/draw_list.h"
#include "engine/ui/style.h"

namespace engine::ui {

struct ElementLayouts;  // layout_variants.h

// Scale and translation, enough for the toolkit's transforms: p -> (p.x * sx + tx, p.y * sy + ty).
struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Rect Apply(const Rect& r) const {
        const Vec2 a = Apply(Vec2{r.x, r.y});
        const Vec2 b = Apply(Vec2{r.x + r.w, r.y + r.h});
        // A negative scale mirrors the box; keep the rectangle's size positive.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // This first, then outer.
    Affine Then(const Affine& outer) const {
        return {sx * outer.sx, sy * outer.sy, tx * outer.sx + outer.tx, ty * outer.sy + outer.ty};
    }
};

// What the painter hands an element when it draws its own content.
struct DrawContext {
    Affine transform;  // layout pixels to window pixels for this element
    float tint = 1;    // multiplies alpha: disabled elements are drawn faded
};

class VisualElement : public std::enable_shared_from_this<VisualElement> {
  public:
    VisualElement();
    virtual ~VisualElement();
    VisualElement(const VisualElement&) = delete;
    VisualElement& operator=(const VisualElement&) = delete;

    // `name` is declared with the element's other data below.

    // The style. Writing goes through the non-const form, which notes the change so that the next
    // layout and transition pass look at this element; trees with no change are not walked at all.
    // Take the reference for immediate writes (`e.style().width = ...`), never keep it across frames:
    // a write through a kept reference would go unnoticed. Reading alone: use the const form.
    Style& style() {
        MarkChanged(kLayoutTree | kSlideTree);
        return style_;
    }
    const Style& style() const { return style_; }

    // The type name documents use ("VisualElement", "Label", "HudElement.HealthBar").
    const std::string& typeName() const { return type_name_; }
    void SetTypeName(std::string type) { type_name_ = std::move(type); }

    void AddToClassList(std::string_view cls);
    void RemoveFromClassList(std::string_view cls);
    bool ClassListContains(std::string_view cls) const;
    const std::vector<std::string>& classList() const { return classes_; }

    // --- the tree ---
    VisualElement* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    VisualElement* ElementAt(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    std::vector<VisualElement*> Children() const;
    // Adding an element that has a parent moves it. Adding an ancestor of this element is refused.
    void Add(std::shared_ptr<VisualElement> child);
    void Insert(size_t index, std::shared_ptr<VisualElement> child);
    void Remove(VisualElement& child);
    void RemoveFromHierarchy();
    void Clear();
    int IndexOf(const VisualElement& child) const;
    bool IsAncestorOf(const VisualElement& other) const;

    // --- look-up: this element first, then its descendants depth-first in document order ---
    VisualElement* Q(std::string_view name);
    template <class T>
    T* Q(std::string_view name = {});
    template <class T = VisualElement>
    std::vector<T*> Query(std::string_view name = {});

    // --- enabled: the own flag, and whether it and every ancestor are enabled ---
    bool enabledSelf() const { return enabled_self_; }
    bool enabledInHierarchy() const;
    void SetEnabled(bool enabled) {
        if (enabled != enabled_self_) MarkChanged(kLayoutTree);
        enabled_self_ = enabled;
    }

    // Display flex and visible, up to the root.
    bool IsDisplayedInHierarchy() const;
    bool IsVisibleInHierarchy() const;

    // The layouts of the document this element was built from, when any of their rules is for it
    // (layout_variants.h); null for most elements.
    const ElementLayouts* layouts() const { return layouts_.get(); }
    void SetLayouts(std::shared_ptr<const ElementLayouts> layouts) { layouts_ = std::move(layouts); }

    // --- results of the last layout pass ---
    const Rect& layout() const { return layout_; }            // before any transform
    const Rect& worldBound() const { return world_bound_; }   // as drawn: with every translation and scale
    Vec2 shownTranslate() const { return shown_translate_; }  // the translation drawn now

    // --- for derived elements ---
    // Size of the element's own content (text); containers have none. An element whose content size
    // can change without a style write calls WatchContentSize() when it is made.
    virtual Vec2 MeasureContent() const { return {0, 0}; }
    // Draws what the element shows besides its background, image and border.
    virtual void DrawContent(DrawList&, const DrawContext&) const {}
    // Whether a press on it is the UI's (buttons); plain boxes let presses through to the world.
    virtual bool TakesPointer() const { return false; }
    virtual void OnPointerPressed() {}
    virtual void OnPointerReleased(bool over_element) { (void)over_element; }

    // Transitions: advance by `dt` game seconds toward the styled translation.
    void AdvanceTransition(float dt) {
        if (transitioning_ || !(style_.translate == transition_to_)) AdvanceMovingTransition(dt);
    }
    // The same for this element and everything under it. Only parts with a style written or a slide
    // under way since the last call are walked: elsewhere there is nothing to advance.
    void AdvanceTransitionsInTree(float dt) {
        if (!(marks_ & kSlideTree)) return;
        AdvanceTransition(dt);
        bool pending = transitioning_ || !(style_.translate == transition_to_);
        for (const auto& child : children_) {
            child->AdvanceTransitionsInTree(dt);
            pending = pending || (child->marks_ & kSlideTree) != 0;
        }
        if (!pending) marks_ &= static_cast<uint8_t>(~kSlideTree);
    }
    // Takes the styled translation as the shown one at once (documents start where their style puts them).
    void SnapTransition();

  protected:
    // Makes every layout pass over a tree holding this element measure its content again, as for a
    // text, whose content size changes with its text and not through its style.
    void WatchContentSize();

  private:
    friend class FlexLayout;
    friend class UIPainter;

    // What may have changed in an element or under it since the last pass that looked; set on the
    // element and every ancestor (so an element with a mark has marked ancestors).
    static constexpr uint8_t kLayoutTree = 1;  // for the layout: boxes or transforms to check
    static constexpr uint8_t kSlideTree = 2;   // for the transitions: a new target or a slide under way
    void MarkChanged(uint8_t marks) {
        for (VisualElement* e = this; e && (e->marks_ & marks) != marks; e = e->parent_) e->marks_ |= marks;
    }
    void AddWatched(int32_t count);  // to this element's count and every ancestor's

    void AdvanceMovingTransition(float dt);  // a new target, or a slide under way

    // The data, what every frame's passes read first and together (the tree, the boxes and transforms,
    // the slide, the copy of the layout inputs, then the style, whose first part is what layout reads),
    // and what only look-ups and documents read last: each pass over an element then touches few cache lines.
    VisualElement* parent_ = nullptr;  // the parent owns this element
    std::vector<std::shared_ptr<VisualElement>> children_;
    uint32_t children_version_ = 0;  // changes whenever a child is added, removed or moved
    bool enabled_self_ = true;
    bool transitioning_ = false;
    uint8_t marks_ = kLayoutTree | kSlideTree;  // a new element is looked at by the first passes
    bool watches_content_ = false;
    int32_t watched_ = 0;       // elements in this tree, this one included, that watch their content size
    uint64_t layout_pass_ = 0;  // the pass that last placed this element; 0: never
    uint64_t root_pass_ = 0;    // the last pass run with this element as its root
    Rect root_area_;            // the area of that pass

    Rect layout_;
    Rect world_bound_;
    Affine world_transform_;  // layout pixels to window pixels for this element's content and children
    // What world_transform_ was last made from besides the box and the parent's transform, bit for bit,
    // so that a pass whose boxes are kept can leave a still element's transform as it is.
    std::array<uint32_t, 6> transform_inputs_{};

    Vec2 shown_translate_, transition_from_, transition_to_;
    float transition_elapsed_ = 0, transition_duration_ = 0;

    // What the layout pass that last placed this element read of it, bit for bit, so that a tree
    // whose inputs have not changed need not be laid out again (see FlexLayout::Run).
    using LayoutInputs = std::array<uint32_t, 35>;
    LayoutInputs laid_out_inputs_{};

    Style style_;

  public:
    std::string name;

  private:
    std::string type_name_ = "VisualElement";
    std::vector<std::string> classes_;
    std::shared_ptr<const ElementLayouts> layouts_;
};

// A reference to an element that tests false once the element is gone.
template <class T>
class ElementRef {
  public:
    ElementRef() = default;
    ElementRef(T* element) {  // NOLINT: a live element converts to its reference
        if (element) ref_ = element->weak_from_this();
        if (!ref_.expired()) element_ = element;
    }
    // The weak reference says whether the element lives; the plain pointer spares taking a share of it.
    T* get() const { return ref_.expired() ? nullptr : element_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ref_.expired(); }
    friend bool operator==(const ElementRef& a, const ElementRef& b) { return a.get() == b.get(); }

  private:
    std::weak_ptr<VisualElement> ref_;
    T* element_ = nullptr;
};

// --- template definitions ---

template <class T>
T* VisualElement::Q(std::string_view wanted) {
    if (auto* t = dynamic_cast<T*>(this); t && (wanted.empty() || name == wanted)) return t;
    for (const auto& child : children_)
        if (T* found = child->Q<T>(wanted)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> VisualElement::Query(std::string_view wanted) {
    std::vector<T*> out;
    if (auto* t = dynamic_cast<T*>(this); t && (wanted.empty() || name == wanted)) out.push_back(t);
    for (const auto& child : children_) {
        auto more = child->Query<T>(wanted);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

inline VisualElement* VisualElement::Q(std::string_view wanted) {
    return Q<VisualElement>(wanted);
}

}  // namespace engine::ui

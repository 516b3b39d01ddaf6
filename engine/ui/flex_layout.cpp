#include "engine/ui/flex_layout.h"

#include <cassert>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/ui/visual_element.h"

namespace engine::ui {
namespace {

bool InFlow(const VisualElement& e) {
    return e.style().display != Display::None && e.style().position != Position::Absolute;
}

float Horizontal(const Sides<float>& s) {
    return s.left + s.right;
}
float Vertical(const Sides<float>& s) {
    return s.top + s.bottom;
}

Rect Inset(const Rect& r, const Sides<float>& s) {
    return {r.x + s.left, r.y + s.top, std::max(0.0f, r.w - Horizontal(s)),
            std::max(0.0f, r.h - Vertical(s))};
}

Rect ContentBox(const VisualElement& e) {
    return Inset(Inset(e.layout(), e.style().borderWidth), e.style().padding);
}

// One child in a row or column, in main/cross terms.
struct Item {
    VisualElement* element;
    float main = 0, cross = 0;
    float margin_main_start = 0, margin_main_end = 0, margin_cross_start = 0, margin_cross_end = 0;
    Align align = Align::Stretch;
};

// One list reused by every LayoutChildren call: a call is done with its items before it lays out its
// children, so nested calls can take the list over.
std::vector<Item>& ScratchItems() {
    thread_local std::vector<Item> items;
    return items;
}

uint64_t last_pass = 0;  // numbers every pass that lays boxes out

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

bool SameBits(const Rect& a, const Rect& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.w) == Bits(b.w) &&
           Bits(a.h) == Bits(b.h);
}

}  // namespace

// What the box layout reads of an element, bit for bit: display, the style from position to the
// border widths (all four-byte fields), the content size and the count of child changes.
constexpr size_t kFlowBegin = offsetof(Style, position);
constexpr size_t kFlowBytes = offsetof(Style, borderWidth) + sizeof(Sides<float>) - kFlowBegin;
constexpr size_t kFlowWords = kFlowBytes / sizeof(uint32_t);
static_assert(std::is_standard_layout_v<Style>);
static_assert(kFlowBytes == 31 * sizeof(uint32_t), "a style field was added: check what layout reads");
static_assert(offsetof(Style, translate) == kFlowBegin + kFlowBytes, "the layout block must stay whole");

void FlexLayout::ReadInputs(const VisualElement& e, std::array<uint32_t, 35>& out) {
    static_assert(std::is_same_v<VisualElement::LayoutInputs, std::array<uint32_t, 35>>);
    static_assert(std::tuple_size_v<VisualElement::LayoutInputs> == 1 + kFlowWords + 3);
    out[0] = static_cast<uint32_t>(e.style_.display);
    std::memcpy(&out[1], reinterpret_cast<const char*>(&e.style_) + kFlowBegin, kFlowBytes);
    const Vec2 content = e.MeasureContent();
    out[1 + kFlowWords] = Bits(content.x);
    out[2 + kFlowWords] = Bits(content.y);
    out[3 + kFlowWords] = e.children_version_;
}

bool FlexLayout::InputsUnchanged(const VisualElement& e) {
    const VisualElement::LayoutInputs& saved = e.laid_out_inputs_;
    if (saved[3 + kFlowWords] != e.children_version_ || saved[0] != static_cast<uint32_t>(e.style_.display))
        return false;
    if (std::memcmp(&saved[1], reinterpret_cast<const char*>(&e.style_) + kFlowBegin, kFlowBytes) != 0)
        return false;
    const Vec2 content = e.MeasureContent();
    return saved[1 + kFlowWords] == Bits(content.x) && saved[2 + kFlowWords] == Bits(content.y);
}

bool FlexLayout::LaidOutAsItHolds(const VisualElement& e, bool root) {
    if (!InputsUnchanged(e)) return false;
    if (!root && e.style_.display == Display::None) return true;  // nothing under it was laid out
    for (const auto& child : e.children_)
        if (!LaidOutAsItHolds(*child, false)) return false;
    return true;
}

void FlexLayout::Stamp(VisualElement& e, uint64_t pass) {
    e.layout_pass_ = pass;
    ReadInputs(e, e.laid_out_inputs_);
}

bool FlexLayout::RootPlaced(const VisualElement& root, const Rect& area) {
    return root.root_pass_ != 0 && root.layout_pass_ == root.root_pass_ && SameBits(root.root_area_, area);
}

// Redoes the transforms under `e` while checking that the boxes there are still good; false as soon as
// one is not. It checks what LayoutChildren places: every child, and the children of those not taken
// out by display: none (nothing under those is read or placed, but their transforms are redone).
// The boxes being the last pass's, an element whose parent did not move and whose own translation,
// scale and origin are as last applied keeps its transform (most bars stand still between frames).
//
// A child with no mark and no watched element under it has had nothing written since the last pass
// that looked at it, which left its boxes good and its transforms made from what it holds now: it is
// only walked to carry a move of its parent down.
bool FlexLayout::CheckedTransforms(VisualElement& e, const Affine& parent, bool parent_moved, uint64_t pass) {
    const bool moved = parent_moved || !TransformInputsUnchanged(e);
    if (moved) SetTransform(e, parent);
    for (const auto& child : e.children_) {
        VisualElement& c = *child;
        if (!(c.marks_ & VisualElement::kLayoutTree) && c.watched_ == 0) {
            if (moved) UpdateTransforms(c, e.world_transform_);
            continue;
        }
        if (c.layout_pass_ != pass || !InputsUnchanged(c)) return false;
        if (c.style_.display == Display::None) {
            // Nothing under it is laid out, so its boxes stay the last pass's: only a transform whose
            // inputs changed (or whose parent's did) is made again, as a full walk would make it.
            RefreshTransforms(c, e.world_transform_, moved);
        } else if (c.children_.empty()) {
            // A leaf (a bar's fill): the same as going down into it, without the call.
            if (moved || !TransformInputsUnchanged(c)) SetTransform(c, e.world_transform_);
            c.marks_ &= static_cast<uint8_t>(~VisualElement::kLayoutTree);
        } else if (!CheckedTransforms(c, e.world_transform_, moved, pass)) {
            return false;
        }
    }
    e.marks_ &= static_cast<uint8_t>(~VisualElement::kLayoutTree);
    return true;
}

bool FlexLayout::TransformInputsUnchanged(const VisualElement& e) {
    const std::array<uint32_t, 6>& t = e.transform_inputs_;
    const Vec2 move = e.shownTranslate();
    return t[0] == Bits(move.x) && t[1] == Bits(move.y) && t[2] == Bits(e.style_.scale.x) &&
           t[3] == Bits(e.style_.scale.y) && t[4] == Bits(e.style_.transformOrigin.x) &&
           t[5] == Bits(e.style_.transformOrigin.y);
}

Vec2 FlexLayout::PreferredSize(const VisualElement& e, Vec2 parent_content) {
    const Style& s = e.style_;
    const float frame_w = Horizontal(s.padding) + Horizontal(s.borderWidth);
    const float frame_h = Vertical(s.padding) + Vertical(s.borderWidth);
    Vec2 size{s.width.Resolve(parent_content.x, -1), s.height.Resolve(parent_content.y, -1)};
    if (size.x >= 0 && size.y >= 0) return size;

    // Content: the element's own (text), or its children laid end to end along its axis.
    const Vec2 own = e.MeasureContent();
    const Vec2 inner{std::max(0.0f, (size.x >= 0 ? size.x : parent_content.x) - frame_w),
                     std::max(0.0f, (size.y >= 0 ? size.y : parent_content.y) - frame_h)};
    const bool row = s.flexDirection == FlexDirection::Row;
    float along = 0, across = 0;
    for (size_t i = 0; i < e.childCount(); ++i) {
        const VisualElement& c = *e.ElementAt(i);
        if (!InFlow(c)) continue;
        const Vec2 p = PreferredSize(c, inner);
        const Vec2 outer{p.x + Horizontal(c.style_.margin), p.y + Vertical(c.style_.margin)};
        along += row ? outer.x : outer.y;
        across = std::max(across, row ? outer.y : outer.x);
    }
    const Vec2 children = row ? Vec2{along, across} : Vec2{across, along};
    if (size.x < 0) size.x = std::max(own.x, children.x) + frame_w;
    if (size.y < 0) size.y = std::max(own.y, children.y) + frame_h;
    return size;
}

void FlexLayout::Run(VisualElement& root, Rect area) {
    // Part of a tree laid out on its own: the whole tree's next pass must look at what moved.
    if (root.parent_) root.parent_->MarkChanged(VisualElement::kLayoutTree);
    if (RootPlaced(root, area)) {
        // Nothing written in the tree since the last pass and no text in it: all stays as it is.
        if (!(root.marks_ & VisualElement::kLayoutTree) && root.watched_ == 0) {
            assert(LaidOutAsItHolds(root, true) && "a layout input was written without marking its element");
            return;
        }
        // Boxes as the last pass left them: only the transforms need doing. A change found part way
        // leaves some transforms done early; the full pass below redoes them all.
        if (InputsUnchanged(root) && CheckedTransforms(root, Affine{}, false, root.root_pass_)) return;
    }
    const uint64_t pass = ++last_pass;
    const Vec2 size{root.style_.width.Resolve(area.w, area.w), root.style_.height.Resolve(area.h, area.h)};
    root.layout_ = {area.x, area.y, size.x, size.y};
    root.root_pass_ = pass;
    root.root_area_ = area;
    Stamp(root, pass);
    LayoutChildren(root);
    UpdateTransforms(root, Affine{});
}

void FlexLayout::LayoutChildren(VisualElement& e) {
    const Rect content = ContentBox(e);
    const bool row = e.style_.flexDirection == FlexDirection::Row;
    const float content_main = row ? content.w : content.h;
    const float content_cross = row ? content.h : content.w;

    // 1. Sizes each child asks for.
    std::vector<Item>& items = ScratchItems();
    items.clear();
    for (const auto& child : e.children_) {
        VisualElement* c = child.get();
        Stamp(*c, last_pass);
        if (c->style_.display == Display::None) {
            c->layout_ = {content.x, content.y, 0, 0};
            continue;
        }
        if (!InFlow(*c)) continue;
        const Style& cs = c->style_;
        const Vec2 pref = PreferredSize(*c, {content.w, content.h});
        Item it{c};
        it.main = row ? pref.x : pref.y;
        it.cross = row ? pref.y : pref.x;
        it.margin_main_start = row ? cs.margin.left : cs.margin.top;
        it.margin_main_end = row ? cs.margin.right : cs.margin.bottom;
        it.margin_cross_start = row ? cs.margin.top : cs.margin.left;
        it.margin_cross_end = row ? cs.margin.bottom : cs.margin.right;
        it.align = cs.alignSelf == Align::Auto ? e.style_.alignItems : cs.alignSelf;
        if (it.align == Align::Auto) it.align = Align::Stretch;
        const bool cross_set = !(row ? cs.height : cs.width).IsAuto();
        if (it.align == Align::Stretch && !cross_set)
            it.cross = std::max(0.0f, content_cross - it.margin_cross_start - it.margin_cross_end);
        items.push_back(it);
    }

    // 2. Grow into spare room, or shrink when there is too little.
    auto used = [&] {
        float sum = 0;
        for (const Item& it : items) sum += it.main + it.margin_main_start + it.margin_main_end;
        return sum;
    };
    float free = content_main - used();
    if (free > 0) {
        float grow = 0;
        for (const Item& it : items) grow += it.element->style_.flexGrow;
        if (grow > 0) {
            for (Item& it : items) it.main += free * it.element->style_.flexGrow / grow;
            free = 0;
        }
    } else if (free < 0) {
        float weight = 0;
        for (const Item& it : items) weight += it.element->style_.flexShrink * it.main;
        if (weight > 0) {
            const float missing = -free;
            for (Item& it : items)
                it.main =
                    std::max(0.0f, it.main - missing * it.element->style_.flexShrink * it.main / weight);
            free = content_main - used();
        }
    }

    // 3. Where the row or column starts, and the gap between children.
    float start = 0, gap = 0;
    const float n = static_cast<float>(items.size());
    switch (e.style_.justifyContent) {
        case Justify::FlexStart:
            break;
        case Justify::Center:
            start = free / 2;
            break;
        case Justify::FlexEnd:
            start = free;
            break;
        case Justify::SpaceBetween:
            if (items.size() > 1 && free > 0) gap = free / (n - 1);
            break;
        case Justify::SpaceAround:
            if (!items.empty() && free > 0) {
                gap = free / n;
                start = gap / 2;
            }
            break;
    }

    // 4. Place them.
    float pos = (row ? content.x : content.y) + start;
    const float cross_start = row ? content.y : content.x;
    for (const Item& it : items) {
        pos += it.margin_main_start;
        const float room = content_cross - it.margin_cross_start - it.margin_cross_end;
        float cross = cross_start + it.margin_cross_start;
        if (it.align == Align::Center) cross += (room - it.cross) / 2;
        if (it.align == Align::FlexEnd) cross += room - it.cross;
        it.element->layout_ = row ? Rect{pos, cross, it.main, it.cross} : Rect{cross, pos, it.cross, it.main};
        pos += it.main + it.margin_main_end + gap;
    }

    // 5. Absolutely placed children, then everyone's own children.
    const Rect padding_box = Inset(e.layout(), e.style_.borderWidth);
    for (const auto& c : e.children_)
        if (c->style_.display != Display::None && c->style_.position == Position::Absolute)
            PlaceAbsolute(*c, padding_box);
    for (const auto& c : e.children_)
        if (c->style_.display != Display::None) LayoutChildren(*c);
}

void FlexLayout::PlaceAbsolute(VisualElement& child, const Rect& box) {
    const Style& s = child.style_;
    const Vec2 pref = PreferredSize(child, {box.w, box.h});
    const bool has_left = !s.left.IsAuto(), has_right = !s.right.IsAuto();
    const bool has_top = !s.top.IsAuto(), has_bottom = !s.bottom.IsAuto();
    const float left = s.left.Resolve(box.w, 0), right = s.right.Resolve(box.w, 0);
    const float top = s.top.Resolve(box.h, 0), bottom = s.bottom.Resolve(box.h, 0);

    float w = pref.x, h = pref.y;
    if (s.width.IsAuto() && has_left && has_right)
        w = std::max(0.0f, box.w - left - right - Horizontal(s.margin));
    if (s.height.IsAuto() && has_top && has_bottom)
        h = std::max(0.0f, box.h - top - bottom - Vertical(s.margin));

    float x = box.x + left + s.margin.left;
    if (!has_left && has_right) x = box.x + box.w - right - s.margin.right - w;
    float y = box.y + top + s.margin.top;
    if (!has_top && has_bottom) y = box.y + box.h - bottom - s.margin.bottom - h;
    child.layout_ = {x, y, w, h};
}

void FlexLayout::RefreshTransforms(VisualElement& e, const Affine& parent, bool parent_moved) {
    const bool moved = parent_moved || !TransformInputsUnchanged(e);
    if (moved) SetTransform(e, parent);
    e.marks_ &= static_cast<uint8_t>(~VisualElement::kLayoutTree);
    // A child with no mark has had nothing written under it since a pass made its transforms.
    for (const auto& c : e.children_)
        if (moved || (c->marks_ & VisualElement::kLayoutTree)) RefreshTransforms(*c, e.world_transform_, moved);
}

// Every element under `e` is made good here, so their marks for the layout go.
void FlexLayout::UpdateTransforms(VisualElement& e, const Affine& parent) {
    SetTransform(e, parent);
    e.marks_ &= static_cast<uint8_t>(~VisualElement::kLayoutTree);
    for (const auto& c : e.children_) UpdateTransforms(*c, e.world_transform_);
}

void FlexLayout::SetTransform(VisualElement& e, const Affine& parent) {
    const Rect& r = e.layout_;
    const Vec2 origin{r.x + e.style_.transformOrigin.x * r.w, r.y + e.style_.transformOrigin.y * r.h};
    const Vec2 scale = e.style_.scale;
    const Vec2 move = e.shownTranslate();
    // Scale about the origin, then move: p -> origin + (p - origin) * scale + translate.
    const Affine local{scale.x, scale.y, origin.x - origin.x * scale.x + move.x,
                       origin.y - origin.y * scale.y + move.y};
    e.world_transform_ = local.Then(parent);
    e.world_bound_ = e.world_transform_.Apply(r);
    e.transform_inputs_ = {Bits(move.x), Bits(move.y), Bits(scale.x), Bits(scale.y),
                           Bits(e.style_.transformOrigin.x), Bits(e.style_.transformOrigin.y)};
}

}  // namespace engine::ui

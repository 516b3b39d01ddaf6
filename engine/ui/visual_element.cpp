/*
 * Edits the element tree and moves styled translations towards their targets. Edits keep parent
 * links, change marks and watched counts in step; marks and counts are carried up to the
 * ancestors, so a pass can judge a whole subtree from its root. Children are held by shared
 * pointers but the parent link is a plain one, cleared when a child leaves.
 */
#include "engine/ui/visual_element.h"

#include <algorithm>

namespace engine::ui {

VisualElement::VisualElement() = default;

// A child may outlive its parent when other code holds a share of it, and its plain parent pointer
// would then dangle.
VisualElement::~VisualElement() {
    for (auto& child : children_) child->parent_ = nullptr;
}

void VisualElement::AddToClassList(std::string_view cls) {
    if (!ClassListContains(cls)) classes_.emplace_back(cls);
}

void VisualElement::RemoveFromClassList(std::string_view cls) {
    std::erase(classes_, std::string(cls));
}

bool VisualElement::ClassListContains(std::string_view cls) const {
    return std::find(classes_.begin(), classes_.end(), cls) != classes_.end();
}

std::vector<VisualElement*> VisualElement::Children() const {
    std::vector<VisualElement*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

void VisualElement::Add(std::shared_ptr<VisualElement> child) {
    Insert(children_.size(), std::move(child));
}

void VisualElement::Insert(size_t index, std::shared_ptr<VisualElement> child) {
    // An ancestor placed under its own descendant would form a ring of owners that is never freed,
    // and climbs to the root would not end.
    if (!child || child.get() == this || child->IsAncestorOf(*this)) return;
    if (child->parent_) child->RemoveFromHierarchy();  // `child` keeps it alive meanwhile
    child->parent_ = this;
    ++children_version_;
    // The child brings its own marks and watched elements with it.
    MarkChanged(kLayoutTree | (child->marks_ & kSlideTree));
    if (child->watched_ != 0) AddWatched(child->watched_);
    // Clamped after the removal above, so within one parent the index counts the list without the
    // child: with A, B, C, inserting A at 2 gives B, C, A.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void VisualElement::Remove(VisualElement& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    std::shared_ptr<VisualElement> keep = std::move(*it);  // dies after the list is consistent
    children_.erase(it);
    ++children_version_;
    MarkChanged(kLayoutTree);
    if (keep->watched_ != 0) AddWatched(-keep->watched_);
    keep->parent_ = nullptr;
}

// May destroy this element if the parent held the last share; a caller that goes on using it needs
// its own.
void VisualElement::RemoveFromHierarchy() {
    if (parent_) parent_->Remove(*this);
}

void VisualElement::Clear() {
    std::vector<std::shared_ptr<VisualElement>> old;
    old.swap(children_);
    ++children_version_;
    MarkChanged(kLayoutTree);
    for (auto& c : old) {
        if (c->watched_ != 0) AddWatched(-c->watched_);
        c->parent_ = nullptr;
    }
}

int VisualElement::IndexOf(const VisualElement& child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return static_cast<int>(i);
    return -1;
}

bool VisualElement::IsAncestorOf(const VisualElement& other) const {
    for (const VisualElement* p = other.parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool VisualElement::enabledInHierarchy() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (!e->enabled_self_) return false;
    return true;
}

bool VisualElement::IsDisplayedInHierarchy() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (e->style_.display == Display::None) return false;
    return true;
}

bool VisualElement::IsVisibleInHierarchy() const {
    for (const VisualElement* e = this; e; e = e->parent_)
        if (e->style_.visibility == Visibility::Hidden) return false;
    return true;
}

void VisualElement::AdvanceMovingTransition(float dt) {
    MarkChanged(kLayoutTree);  // the shown translation may move
    if (!(style_.translate == transition_to_)) {
        // A new target: slide from what is shown now, or jump when there is no transition.
        transition_to_ = style_.translate;
        if (style_.transitionDuration > 0) {
            // Starting from the shown point keeps a slide redirected halfway from jumping.
            transition_from_ = shown_translate_;
            transition_elapsed_ = 0;
            transition_duration_ = style_.transitionDuration;
            transitioning_ = true;
        } else {
            shown_translate_ = transition_to_;
            transitioning_ = false;
        }
    }
    if (!transitioning_) return;
    transition_elapsed_ += dt;
    // The duration is above zero here, as only the branch that checks it starts a slide. Going
    // from 0 to 100 over 0.5 s, a first step of 0.1 gives t = 0.2 and shows 20; a step past the
    // end is held at 1.
    const float t = std::min(1.0f, transition_elapsed_ / transition_duration_);
    shown_translate_ = transition_from_ + (transition_to_ - transition_from_) * t;
    if (t >= 1) transitioning_ = false;
}

void VisualElement::SnapTransition() {
    MarkChanged(kLayoutTree);
    // Setting the target too keeps the next advance from seeing a new one and sliding to it.
    shown_translate_ = transition_to_ = style_.translate;
    transitioning_ = false;
}

void VisualElement::WatchContentSize() {
    if (watches_content_) return;
    watches_content_ = true;
    AddWatched(1);
}

void VisualElement::AddWatched(int32_t count) {
    // The climb cannot stop early as it does for marks, since each ancestor holds a sum.
    for (VisualElement* e = this; e; e = e->parent_) e->watched_ += count;
}

}  // namespace engine::ui

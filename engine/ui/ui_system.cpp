#include "engine/ui/ui_system.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/scene.h"
#include "engine/time/world.h"
#include "engine/ui/flex_layout.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_painter.h"

namespace engine::ui {
namespace {

// Shown documents from the bottom one to the top one, into `docs` (cleared first).
void CollectShown(Scene& scene, std::vector<UIDocument*>& docs) {
    docs.clear();
    for (ComponentId id : scene.ComponentsOfType(TypeRegistry::Of<UIDocument>()))
        if (auto* d = static_cast<UIDocument*>(scene.Get(id)); d && d->isShown()) docs.push_back(d);
    auto lower = [](const UIDocument* a, const UIDocument* b) { return a->sortingOrder < b->sortingOrder; };
    // Usually already in order; a stable sort would leave such a list as it is.
    if (!std::is_sorted(docs.begin(), docs.end(), lower)) std::stable_sort(docs.begin(), docs.end(), lower);
}

void LayOut(const std::vector<UIDocument*>& docs, const World& world) {
    const Vec2 view = world.ScreenSize();
    const float scale = UISystem::PanelScale(view);
    const Insets in = world.SafeArea();
    const std::string_view layout = UISystem::LayoutFor(world);
    for (UIDocument* d : docs) {
        d->UseLayout(layout);
        VisualElement& root = *d->rootVisualElement();
        // The root's box is in panel pixels and its scale takes it to view pixels, about its top left.
        Rect area{0, 0, view.x, view.y};
        if (d->safeArea) area = {in.left, in.top, view.x - in.left - in.right, view.y - in.top - in.bottom};
        area.w /= scale;
        area.h /= scale;
        const Style& now = std::as_const(root).style();
        if (now.scale.x != scale || now.scale.y != scale || now.transformOrigin.x != 0 ||
            now.transformOrigin.y != 0) {
            root.style().scale = {scale, scale};
            root.style().transformOrigin = {0, 0};
        }
        FlexLayout::Run(root, area);
    }
}

// Front-most first: later siblings are drawn over earlier ones, children over their parent.
VisualElement* Pick(VisualElement& e, Vec2 point) {
    const Style& s = std::as_const(e).style();  // reading: marks nothing
    if (s.display == Display::None || s.visibility == Visibility::Hidden) return nullptr;
    for (size_t i = e.childCount(); i-- > 0;)
        if (VisualElement* hit = Pick(*e.ElementAt(i), point)) return hit;
    return e.TakesPointer() && e.worldBound().Contains(point) ? &e : nullptr;
}

}  // namespace

std::vector<UIDocument*> UISystem::ShownDocuments(Scene& scene) {
    std::vector<UIDocument*> docs;
    CollectShown(scene, docs);
    return docs;
}

float UISystem::PanelScale(Vec2 view) {
    return view.x < kReferenceViewWidth && view.x > 0 ? view.x / kReferenceViewWidth : 1.0f;
}

std::string_view UISystem::LayoutFor(const World& world) {
    return world.PointsPerViewPixel() < kPhoneBelowPointsPerPixel ? kPhoneLayout : std::string_view{};
}

void UISystem::UpdateLayout(World& world) {
    LayOut(ShownDocuments(world.scene()), world);
}

VisualElement* UISystem::PickAt(World& world, Vec2 point) {
    UpdateLayout(world);
    const auto docs = ShownDocuments(world.scene());
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (VisualElement* hit = Pick(*(*it)->rootVisualElement(), point)) return hit;
    return nullptr;
}

bool UISystem::HandlePointer(World& world, const PointerInput& input) {
    switch (input.phase) {
        case PointerPhase::Down: {
            VisualElement* hit = PickAt(world, input.event.screen);
            if (!hit) return false;
            // A disabled button still takes the press: it is part of the panel, not a hole in it.
            pressed_ = hit;
            pressed_button_ = input.event.button;
            if (hit->enabledInHierarchy()) hit->OnPointerPressed();
            return true;
        }
        case PointerPhase::Up: {
            if (pressed_button_ < 0 || input.event.button != pressed_button_) return false;
            VisualElement* pressed = pressed_.get();
            pressed_ = {};
            pressed_button_ = -1;
            if (pressed) {
                // Picking again checks it is still shown, enabled-or-not, and on top at the release.
                const bool over =
                    PickAt(world, input.event.screen) == pressed && pressed->enabledInHierarchy();
                pressed->OnPointerReleased(over);
            }
            return true;
        }
        case PointerPhase::Move:
            return false;
    }
    return false;
}

void UISystem::Animate(World& world, float dt) {
    CollectShown(world.scene(), docs_);
    for (UIDocument* d : docs_) d->rootVisualElement()->AdvanceTransitionsInTree(dt);
}

void UISystem::Draw(World& world, DrawList& list) {
    // Laying out shows or hides no document, so one list serves both.
    CollectShown(world.scene(), docs_);
    LayOut(docs_, world);
    for (UIDocument* d : docs_) UIPainter::Paint(*d->rootVisualElement(), list);
}

}  // namespace engine::ui

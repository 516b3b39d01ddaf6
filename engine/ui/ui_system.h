#pragma once
// The UI system: lays out, animates, draws and routes the pointer for every shown UIDocument.
//
// - Pointer: it goes before the colliders (PointerOrder -100). A press lands on the front-most shown
//   element that takes presses (a button, enabled or not) under the pointer, in the topmost document;
//   such a press, and its release, never reach the world. A press over plain boxes, labels or empty
//   screen passes through, so a HUD does not stop taps on the zombies behind it. A release over the
//   same button, still enabled and shown, is a click.
// - Animate: translations under a transition move on by the frame's game time.
// - Draw (DrawOrder 100, over the world's sprites): documents in rising sortingOrder, each laid out over
//   the whole view, or inside its safe-area insets (UIDocument::safeArea). Panel pixels are view pixels
//   (1280 x 720 at 16:9, 1680 x 720 at 21:9); a view narrower than 1280 (4:3 is 960 x 720) is laid out
//   1280 wide and drawn smaller (PanelScale), so that a HUD made for 16:9 still fits across.
// - Layout: where one view pixel is under kPhoneBelowPointsPerPixel points on the screen (a phone held
//   sideways: 844 x 390 CSS pixels shows a view pixel at 0.54) every document shows its "phone" layout
//   (layout_variants.h), with larger texts and buttons; elsewhere its default one.
#include <string_view>
#include <vector>

#include "engine/time/system.h"
#include "engine/ui/visual_element.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class UIDocument;

class UISystem : public System {
  public:
    static constexpr int kPointerOrder = -100;
    static constexpr int kDrawOrder = 100;
    static constexpr float kPhoneBelowPointsPerPixel = 0.75f;  // a screen under 540 points high
    static constexpr const char* kPhoneLayout = "phone";

    int PointerOrder() const override { return kPointerOrder; }
    int DrawOrder() const override { return kDrawOrder; }
    bool HandlePointer(World& world, const PointerInput& input) override;
    void Animate(World& world, float dt) override;
    void Draw(World& world, DrawList& list) override;

    // View pixels per panel pixel for a view of this size.
    static float PanelScale(Vec2 view);
    // The layout the documents show on the world's screen: kPhoneLayout or "".
    static std::string_view LayoutFor(const World& world);
    // Lays out every shown document now, so boxes can be read before the next frame draws.
    static void UpdateLayout(World& world);
    // Shown documents from the bottom one to the top one.
    static std::vector<UIDocument*> ShownDocuments(Scene& scene);
    // The front-most shown element that takes presses at `point`, or null.
    static VisualElement* PickAt(World& world, Vec2 point);

  private:
    std::vector<UIDocument*> docs_;  // kept between frames so that a frame allocates nothing
    ElementRef<VisualElement> pressed_;
    int pressed_button_ = -1;
};

}  // namespace engine::ui

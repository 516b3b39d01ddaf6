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
//   the whole window (panel pixels are window pixels, 1280 x 720 by default).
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

    int PointerOrder() const override { return kPointerOrder; }
    int DrawOrder() const override { return kDrawOrder; }
    bool HandlePointer(World& world, const PointerInput& input) override;
    void Animate(World& world, float dt) override;
    void Draw(World& world, DrawList& list) override;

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

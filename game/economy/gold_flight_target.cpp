/*
 * Turns the centre of a HUD element's box into a world position each frame and moves this object
 * there, for Gold to read as a flight begins.
 */
#include "game/economy/gold_flight_target.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace game {

void GoldFlightTarget::LateUpdate() {
    engine::ui::UIDocument* document = _document.get();
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!document || !camera) return;
    const engine::ui::VisualElement* icon = document->rootVisualElement()->Q(_element);
    if (!icon) return;
    const engine::Rect& box = icon->worldBound();  // as the last frame drew it
    if (box.w <= 0 || box.h <= 0) return;          // not laid out yet
    const engine::Vec3 at = camera->ScreenToWorldPoint({box.x + box.w / 2, box.y + box.h / 2});
    const engine::Vec3 here = gameObject().position();
    // Only x and y follow the icon; z stays, and an unchanged position is not written again.
    if (at.x != here.x || at.y != here.y) gameObject().SetPosition({at.x, at.y, here.z});
}

}  // namespace game

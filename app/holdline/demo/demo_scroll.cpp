#include "app/holdline/demo/demo_scroll.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/time/world.h"

namespace holdline::demo {

void DemoScroll::Update() {
    if (layerWidth <= 0) return;
    engine::GameObject& self = gameObject();
    const size_t count = self.children().size();
    if (count == 0) return;
    // Left edge of the view in this object's space: a layer whose right edge has passed it is unseen.
    float view_left = -1e9f;
    if (engine::Camera* cam = engine::Camera::main(scene())) {
        view_left = cam->ScreenToWorldPoint({0, 0}).x - self.position().x;
    }
    const float step = speed * time().deltaTime();
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* layer = self.GetChild(i).get();
        if (!layer) continue;
        engine::Vec3 p = layer->localPosition();
        p.x -= step;
        if (p.x + layerWidth / 2 < view_left) p.x += layerWidth * static_cast<float>(count);
        layer->SetLocalPosition(p);
    }
}

}  // namespace holdline::demo

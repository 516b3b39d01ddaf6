#include "engine/render/slider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void Slider::SetMaxValue(float max) {
    maxValue = max > 0 ? max : 0;
    value = std::clamp(value, 0.0f, maxValue);
    Refresh();
}

void Slider::SetValue(float v) {
    value = std::clamp(v, 0.0f, maxValue > 0 ? maxValue : 0.0f);
    Refresh();
}

float Slider::Fraction() const {
    if (!(maxValue > 0)) return 0;
    return std::clamp(value / maxValue, 0.0f, 1.0f);
}

void Slider::Refresh() {
    SpriteRenderer* fill = _fill.get();
    if (!fill) return;
    const float share = Fraction();
    // An empty bar draws no fill: a zero width would make the sprite take its image's own size.
    fill->SetEnabled(share > 0);
    const float w = width * share;
    fill->size = {w, height};
    // Whatever the image's pivot, the fill starts at the bar's left edge.
    const SpriteAsset* asset = fill->Asset();
    const float pivot = asset ? asset->pivot.x : 0.5f;
    GameObject& self = gameObject();
    const Vec3 origin = self.position();
    const Vec3 at{origin.x - width / 2 + w * pivot, origin.y, fill->gameObject().position().z};
    fill->gameObject().SetPosition(at);
}

}  // namespace engine

/*
 * Both methods read the figure's current `healthPlayer` when called and do nothing if the slider
 * or the figure is missing, so after a change in health one must be called again.
 */
#include "game/placement/hp_bar.h"

#include "game/placement/draggable_players.h"

namespace game {

void HpBar::SetMaxValue() {
    engine::Slider* slider = _sliderBar.get();
    const DraggablePlayers* figure = _draggablePlayers.get();
    if (!slider || !figure) return;
    slider->SetMaxValue(static_cast<float>(figure->healthPlayer));
    slider->SetValue(static_cast<float>(figure->healthPlayer));
}

void HpBar::SetValue() {
    engine::Slider* slider = _sliderBar.get();
    const DraggablePlayers* figure = _draggablePlayers.get();
    if (slider && figure) slider->SetValue(static_cast<float>(figure->healthPlayer));
}

}  // namespace game

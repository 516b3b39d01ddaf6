/*
 * Swells one button of the document in each late update while play has begun without a figure, and
 * otherwise sets its scale back to 1 and its clock to 0; once a figure has spawned, the component
 * disables itself.
 */
#include "game/presentation/first_purchase_hint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/time/world.h"
#include "game/state/game_state.h"

namespace game {

void FirstPurchaseHint::LateUpdate() {
    if (!_button)
        if (engine::ui::UIDocument* document = _uIDocument.get())
            if (engine::ui::VisualElement* root = document->rootVisualElement())
                _button = root->Q<engine::ui::Button>("ButtonCharacter");
    engine::ui::Button* button = _button.get();
    if (!button) return;
    // Play has begun (the loading screen is gone) and no figure stands yet.
    const bool want = shared::LoadScreen::isStartSpawn && !shared::SpawnEnemy2::isStartSpawn;
    if (!want) {
        if (_showing) button->style().scale = {1, 1};
        _showing = false;
        _since = 0;
        if (shared::SpawnEnemy2::isStartSpawn) SetEnabled(false);  // bought: the hint has done its work
        return;
    }
    _showing = true;
    _since += time().deltaTime();
    const float period = std::max(_periodSeconds, 0.1f);
    // Starts at 0 with _since, so the button grows from its own size without a jump: by default
    // 1.12 at 0.55 s, 1 again at 1.1 s.
    const float swell = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * _since / period);
    const float scale = 1 + _growth * swell;
    button->style().scale = {scale, scale};
}

}  // namespace game

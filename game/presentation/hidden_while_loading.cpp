/*
 * Writes the display style only when the loading state changes; a missing document leaves `shown_`
 * untouched, so the next frame tries again.
 */
#include "game/presentation/hidden_while_loading.h"

#include "game/economy/load_screen.h"

namespace game {

void HiddenWhileLoading::Update() {
    const int show = LoadScreen::isLoad ? 0 : 1;
    engine::ui::UIDocument* doc = _uIDocument.get();
    if (show == shown_ || !doc) return;
    shown_ = show;
    doc->rootVisualElement()->style().display = show ? engine::ui::Display::Flex : engine::ui::Display::None;
}

}  // namespace game

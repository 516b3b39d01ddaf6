/*
 * Compares the level and chapter with those last shown once a frame, and touches the labels only
 * on a difference. The setters just store a number, so a replay of many advances within one frame
 * costs a single restyle.
 */
#include "game/progress/ui_text_level.h"

#include <string>

namespace game {

void UiTextLevel::Awake() {
    if (engine::ui::UIDocument* document = _uIDocument.get()) _root = document->rootVisualElement();
}

void UiTextLevel::Update() {
    if (_levelNumber != _oldLevelNumber) {
        StyleMarker(_levelNumber, kCurrentMarkerPx, CurrentMarkerColor());
        _staticLevelNumber = _levelNumber;
        // Going from level 4 to 5, marker 5 grows to 20 px and marker 4 shrinks to 15. At -1 no
        // marker has been lit yet, so none is shrunk.
        if (_oldLevelNumber != -1) StyleMarker(_oldLevelNumber, kOtherMarkerPx, OtherMarkerColor());
        _oldLevelNumber = _levelNumber;
    }
    if (_chapter != _shownChapter) ShowChapter();
}

void UiTextLevel::StyleMarker(int32_t level, float px, engine::Color sides) {
    engine::ui::VisualElement* root = _root.get();
    if (!root) return;
    _textLevel = root->Q<engine::ui::Label>("Text_Level_" + std::to_string(level));
    engine::ui::Label* marker = _textLevel.get();
    if (!marker) return;
    engine::ui::Style& style = marker->style();
    style.width = engine::ui::Length::Px(px);
    style.height = engine::ui::Length::Px(px);
    // The top side keeps the document's colour: it is the marker's light edge.
    style.borderColor.right = sides;
    style.borderColor.bottom = sides;
    style.borderColor.left = sides;
}

void UiTextLevel::ShowChapter() {
    // Noted before the root check, so a missing document is not tried again every frame.
    _shownChapter = _chapter;
    engine::ui::VisualElement* root = _root.get();
    if (!root) return;
    if (auto* label = root->Q<engine::ui::Label>("Text_Chapter"))
        label->text = "CHAPTER " + std::to_string(_chapter);
}

}  // namespace game

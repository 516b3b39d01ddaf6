#pragma once
// The level and chapter numbers of the play screen. The row of level markers "Text_Level_1",
// "Text_Level_2" ... shows the running level grown and lit; the one it leaves shrinks back. The chapter
// number shows in "Text_Chapter". Other components read the numbers through the process-wide copies.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/state/game_state.h"

namespace game {

class UiTextLevel : public engine::Component, public shared::UiTextLevel {
  public:
    static constexpr float kCurrentMarkerPx = 20;
    static constexpr float kOtherMarkerPx = 15;
    static engine::Color CurrentMarkerColor() { return engine::Color::FromRgba8(130, 128, 70); }
    static engine::Color OtherMarkerColor() { return engine::Color::FromRgba8(130, 72, 70); }

    void Awake() override;
    void Update() override;

    int32_t Chapter() const { return _chapter; }
    void SetChapter(int32_t chapter) { _chapter = chapter; }
    int32_t LevelNumber() const { return _levelNumber; }
    void SetLevelNumber(int32_t level) { _levelNumber = level; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_uIDocument", _uIDocument);
        v.Field("_chapter", _chapter);
        v.Field("_levelNumber", _levelNumber);
        v.Field("_oldLevelNumber", _oldLevelNumber);
    }

    engine::Ref<engine::ui::UIDocument> _uIDocument;
    engine::ui::ElementRef<engine::ui::VisualElement> _root;
    engine::ui::ElementRef<engine::ui::Label> _textLevel;
    int32_t _chapter = 1;
    int32_t _levelNumber = 1;
    int32_t _oldLevelNumber = -1;

  private:
    // Sizes and colours the marker of `level`; a level without a marker is a layout slip, passed over.
    void StyleMarker(int32_t level, float px, engine::Color sides);
    void ShowChapter();

    int32_t _shownChapter = 0;  // the chapter "Text_Chapter" shows; 0 before the first showing
};

}  // namespace game

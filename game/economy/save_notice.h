#pragma once
// The one line that tells the player what start-up did with a save it could not use: progress put
// back from the backup, or a new game. It shows once, over the play screen as the loading screen
// closes, for a few seconds or until tapped; the log keeps the details.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/system/wall_clock.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_document.h"
#include "game/economy/save_and_load.h"
#include "game/state/game_state.h"

namespace game {

class SaveNotice : public engine::Component, public shared::SaveNotice {
  public:
    static constexpr float kShowSeconds = 8;

    void Awake() override;
    void OnEnable() override;

    // The line for what happened; empty when nothing did. A backup from an earlier day names its day.
    static std::string Text(SaveAndLoad::Trouble trouble, const DateTime& restoredFrom, const engine::LocalTime& now);

    bool IsShowing() const;

    void Fields(engine::FieldVisitor& v) override { v.Field("_uIDocument", _uIDocument); }

    // The document holding "SaveNotice" and the button "Button_SaveNotice" that carries the line.
    engine::Ref<engine::ui::UIDocument> _uIDocument;

  private:
    engine::Routine Tell();
    void Show(bool shown);

    engine::ui::ElementRef<engine::ui::VisualElement> _box;
    engine::ui::ElementRef<engine::ui::Button> _line;
};

}  // namespace game

#pragma once
// The roster on the characters panel: the process-wide lists of bought characters and their figures,
// the event through which a purchase unlocks the next character, the buy multiplier cycled by the "X"
// button, the price checks while they are due, and the save when the application loses focus.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/visual_element.h"
#include "game/economy/save_and_load.h"
#include "game/model/save_file_list.h"
#include "game/economy/wallet.h"
#include "game/placement/snap_controller.h"
#include "game/state/game_state.h"

namespace game {

class ListCharacters : public engine::Component, public shared::ListCharacters {
  public:
    static constexpr float kSlideSeconds = 1;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnFocus(bool has_focus) override;

    // Fills the record from the roster, the wallet and the level numbers, and writes it.
    void Save();
    // Every character's damage and the damage total as they stand, for the file beside the save.
    LineDamage KeptDamage() const;
    // Advances the buy multiplier: X1, X5, X10, X50, X100, then X1 again.
    void EnableCharacterContainer();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("snapController", snapController);
        v.Field("clickNumber", clickNumber);
        v.Field("_saveAndLoad", _saveAndLoad);
        v.Field("_wallet", _wallet);
    }

    engine::Ref<SnapController> snapController;
    engine::Ref<SaveAndLoad> _saveAndLoad;
    engine::Ref<Wallet> _wallet;
    // The step the next press takes. The game opens at X1, so the first press goes on to X5: a press
    // that showed X1 again would look like a button that does nothing.
    int32_t clickNumber = 2;
    // "Buttons" at first, "CharactersContainer" from the first frame on.
    engine::ui::ElementRef<engine::ui::VisualElement> _root;
    engine::ui::Length y;

  private:
    // Asks the snap controller for the line as the player left it, when the kept order fits the save.
    void ExpectSavedLine(const SaveAndLoad& saves);
    engine::Routine CharacterContainerAnimation();
};

}  // namespace game

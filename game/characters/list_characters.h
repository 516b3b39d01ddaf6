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

namespace game {

class ListCharacters : public engine::Component {
  public:
    // The figures on the field, in placement order.
    static inline std::vector<engine::ObjectRef> CharactersObject;
    // The character containers of the characters panel, in character order; none until the roster starts.
    static inline std::optional<std::vector<engine::ui::ElementRef<engine::ui::VisualElement>>> _characters;
    // Button numbers of the bought characters, in purchase order (shared with the save record).
    static inline IntList CharacterNumber = MakeIntList();
    // Purchase count per character, by button number (shared with the save record).
    static inline IntList CharacterLevelNumber = MakeIntList();
    // Raised at every purchase with (button number, old damage, new damage).
    static inline engine::Event<int32_t, float, float> AllertLevelUp;
    // Buy multiplier of the main buy buttons: 1, 5, 10, 50 or 100.
    static inline int32_t CostMult = 1;
    // The record that the roster fills and saves.
    static inline std::shared_ptr<SaveFileList> _saveFile = std::make_shared<SaveFileList>();

    static constexpr float kSlideSeconds = 1;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnFocus(bool has_focus) override;

    // Fills the record from the roster, the wallet and the level numbers, and writes it.
    void Save();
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
    int32_t clickNumber = 1;
    // "Buttons" at first, "CharactersContainer" from the first frame on.
    engine::ui::ElementRef<engine::ui::VisualElement> _root;
    engine::ui::Length y;

  private:
    // Asks the snap controller for the line as the player left it, when the kept order fits the save.
    void ExpectSavedLine(const SaveAndLoad& saves);
    engine::Routine CharacterContainerAnimation();
};

}  // namespace game

#pragma once
// The roster's process-wide fields; the roster component grows around them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/ref.h"
#include "engine/ui/visual_element.h"
#include "game/economy/save_file_list.h"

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
};

}  // namespace game

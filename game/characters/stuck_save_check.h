#pragma once
// A save that names no character to restore and holds fewer gems than the first purchase can never
// move: nothing spawns, nothing can be bought, and the same dead game would be saved back at every
// start. Sits beside the save access, before every reader of the save in the scene, and has such a
// save set aside as a damaged one is, so that the game starts as a new one does.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/economy/save_and_load.h"
#include "game/model/save_file_list.h"

namespace game {

class Player;

class StuckSaveCheck : public engine::Component {
  public:
    void Awake() override;

    void Fields(engine::FieldVisitor& v) override { v.Field("_saveAndLoad", _saveAndLoad); }

    engine::Ref<SaveAndLoad> _saveAndLoad;

    // Whether a game restored from `saved` can move with these characters (all of one panel).
    static bool CanMove(const SaveFileList& saved, const std::vector<Player*>& characters);
};

}  // namespace game

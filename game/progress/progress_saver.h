#pragma once
// Saves progress besides the roster's save on focus loss: right after each level advance made in play,
// at most every 30 seconds of play while what a save holds has changed, and as soon as the bonus menu
// has paid (so that a restart never pays the same time away again). It saves through the roster, and
// never before play has started.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/characters/list_characters.h"
#include "game/model/save_policy.h"
#include "game/economy/show_start_level_menu.h"
#include "game/progress/start_next_level.h"
#include "game/economy/wallet.h"

namespace game {

class ProgressSaver : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnFocus(bool has_focus) override;

    // What a save would hold now.
    ProgressSnapshot Snapshot() const;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_startNextLevel", _startNextLevel);
        v.Field("_listCharacters", _listCharacters);
        v.Field("_wallet", _wallet);
        v.Field("_bonusMenu", _bonusMenu);
    }

    engine::Ref<StartNextLevel> _startNextLevel;
    engine::Ref<ListCharacters> _listCharacters;
    engine::Ref<Wallet> _wallet;
    engine::Ref<ShowStartLevelMenu> _bonusMenu;

  private:
    void SaveNow();

    SavePolicy _policy;
    engine::Ref<StartNextLevel> _subscribed;
    engine::Ref<ShowStartLevelMenu> _subscribedMenu;
};

}  // namespace game

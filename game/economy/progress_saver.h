#pragma once
// Saves progress besides the roster's save on focus loss: right after each level advance made in play,
// and at most every 30 seconds of play while what a save holds has changed. It saves through the
// roster, and never before play has started.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/characters/list_characters.h"
#include "game/model/save_policy.h"
#include "game/economy/start_next_level.h"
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
    }

    engine::Ref<StartNextLevel> _startNextLevel;
    engine::Ref<ListCharacters> _listCharacters;
    engine::Ref<Wallet> _wallet;

  private:
    void SaveNow();

    SavePolicy _policy;
    engine::Ref<StartNextLevel> _subscribed;
};

}  // namespace game

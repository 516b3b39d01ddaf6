/*
 * Asks the roster to save after a level advance, after a bonus payment, and when a periodic look
 * finds the snapshot changed. All three go through SaveNow, which then tells the policy what was
 * saved. A focus loss only updates the policy, as the roster does that save itself.
 */
#include "game/progress/progress_saver.h"

#include "engine/time/world.h"
#include "game/progress/ui_text_level.h"
#include "game/state/game_state.h"

namespace game {

void ProgressSaver::OnEnable() {
    if (StartNextLevel* advance = _startNextLevel.get()) {
        // Removing the key first keeps a repeated enable from saving twice per advance.
        advance->LevelAdvanced.RemoveByKey(this);
        advance->LevelAdvanced.Add([this] { SaveNow(); }, this);
        _subscribed = advance;
    }
    if (ShowStartLevelMenu* menu = _bonusMenu.get()) {
        menu->Paid.RemoveByKey(this);
        menu->Paid.Add([this] { SaveNow(); }, this);
        _subscribedMenu = menu;
    }
}

void ProgressSaver::OnDisable() {
    // Unsubscribes from the component remembered at enable time, even if _startNextLevel has been
    // pointed elsewhere since.
    if (StartNextLevel* advance = _subscribed.get()) advance->LevelAdvanced.RemoveByKey(this);
    _subscribed = {};
    if (ShowStartLevelMenu* menu = _subscribedMenu.get()) menu->Paid.RemoveByKey(this);
    _subscribedMenu = {};
}

void ProgressSaver::Update() {
    if (!shared::LoadScreen::isStartSpawn) return;
    // The snapshot copies the purchase lists: it is taken only when a look is due, not every frame.
    if (_policy.Wait(time().deltaTime()) && _policy.Look(Snapshot())) SaveNow();
}

void ProgressSaver::OnFocus(bool has_focus) {
    // The roster saves on a focus loss; the next look is half a minute from then.
    if (!has_focus && shared::LoadScreen::isStartSpawn) _policy.Saved(Snapshot());
}

void ProgressSaver::SaveNow() {
    if (!shared::LoadScreen::isStartSpawn) return;
    ListCharacters* roster = _listCharacters.get();
    // Without a roster nothing is written, so the policy must not be told of a save.
    if (!roster) return;
    roster->Save();
    _policy.Saved(Snapshot());
}

ProgressSnapshot ProgressSaver::Snapshot() const {
    ProgressSnapshot now;
    if (const Wallet* wallet = _wallet.get(); wallet && wallet->GetCoins()) now.coins = *wallet->GetCoins();
    if (shared::ListCharacters::CharacterNumber) now.characterNumber = *shared::ListCharacters::CharacterNumber;
    if (shared::ListCharacters::CharacterLevelNumber)
        now.characterLevelNumber = *shared::ListCharacters::CharacterLevelNumber;
    // StartNextLevel steps these copies before it raises LevelAdvanced, so the snapshot taken then
    // holds the new level.
    now.levelNumber = UiTextLevel::_staticLevelNumber;
    now.chapterNumber = UiTextLevel::_staticChapter;
    return now;
}

}  // namespace game

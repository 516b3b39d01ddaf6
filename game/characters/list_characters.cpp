/*
 * Runs the characters panel around the Player components on the same object. Awake reads the save
 * and collects the character containers, Start hides all but the first and connects the multiplier
 * button, and from then on prices are rechecked in fixed steps while a check is due. The Player
 * components do the buying and meet this class in static members: CostMult scales a purchase,
 * isCostUpdate asks for a price check, and _characters holds the containers they show again on
 * unlocking. Losing focus writes the save.
 */
#include "game/characters/list_characters.h"

#include "engine/core/scene.h"
#include "engine/system/log.h"
#include "engine/system/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_document.h"
#include "game/characters/player.h"
#include "game/state/game_state.h"

namespace game {

void ListCharacters::Awake() {
    CostMult = 1;
    if (SaveAndLoad* saves = _saveAndLoad.get())
        if (saves->LoadGame()) {
            _saveFile = saves->LoadGame();
            // Has to follow the assignment above, because it reads the character lists out of
            // _saveFile.
            ExpectSavedLine(*saves);
        }
    auto* document = GetComponent<engine::ui::UIDocument>();
    engine::ui::VisualElement* root = document ? document->rootVisualElement() : nullptr;
    _root = root ? root->Q("Buttons") : nullptr;
    std::vector<engine::ui::ElementRef<engine::ui::VisualElement>> containers;
    if (engine::ui::VisualElement* buttons = _root.get())
        for (engine::ui::VisualElement* child : buttons->Children()) containers.emplace_back(child);
    // A container's position here serves as its button number: Player::AllertLevelUp shows entry 2
    // for button number 2, so the children of "Buttons" must stand in that order. Without a
    // document the list is empty and Start hides nothing.
    _characters = std::move(containers);
}

void ListCharacters::ExpectSavedLine(const SaveAndLoad& saves) {
    SnapController* snap = snapController.get();
    if (!snap) return;
    const std::optional<LineOrder> line = saves.LoadLine();
    if (!line) return;
    // The characters the restore brings back: saved with a purchase count, and on this panel.
    std::vector<int32_t> restored;
    const std::vector<int32_t> none;
    const std::vector<int32_t>& numbers = _saveFile->CharacterNumber ? *_saveFile->CharacterNumber : none;
    const size_t counted = _saveFile->CharacterLevelNumber ? _saveFile->CharacterLevelNumber->size() : 0;
    // Numbers without a count beside them are left out, as in the restore in Player: with numbers
    // 0, 1, 2 and two counts, only 0 and 1 can come back.
    for (size_t i = 0; i < numbers.size() && i < counted; ++i)
        for (const Player* p : gameObject().GetComponents<Player>())
            if (p->_buttonNumber == numbers[i]) restored.push_back(numbers[i]);
    const std::string mismatch = LineOrderMismatch(*line, static_cast<int32_t>(snap->_snapPoints.size()), restored);
    if (!mismatch.empty()) {
        engine::Log::Info("Line order passed over, the figures stand as bought: " + mismatch);
        return;
    }
    // Handed over during Awake, before the restore in Player::LoadGame, which first waits
    // kRestoreDelaySeconds, places any figure with this controller.
    snap->ExpectLine(line->places);
}

void ListCharacters::Start() {
    // Every character but the first waits to be unlocked.
    for (size_t i = 1; i < _characters->size(); ++i)
        if (engine::ui::VisualElement* container = (*_characters)[i].get())
            container->style().display = engine::ui::Display::None;
    auto* document = GetComponent<engine::ui::UIDocument>();
    engine::ui::VisualElement* root = document ? document->rootVisualElement() : nullptr;
    _root = root ? root->Q("CharactersContainer") : nullptr;
    if (engine::ui::VisualElement* container = _root.get())
        if (auto* button = container->Q<engine::ui::Button>("Button_EnablrCharacters")) {
            const engine::Ref<ListCharacters> self(this);
            // Dropping an earlier handler under the same key keeps one press from advancing the
            // multiplier twice if Start runs again.
            button->clicked.RemoveByKey(this);
            button->clicked.Add(
                [self] {
                    if (ListCharacters* roster = self.get()) roster->EnableCharacterContainer();
                },
                this);
        }
    StartRoutine(CharacterContainerAnimation());
}

void ListCharacters::EnableCharacterContainer() {
    // With clickNumber at 2 a press sets X5 and leaves 3. At 5 it sets X100, and the reset to 0
    // plus the increment below gives 1, so the next press returns to X1. Prices follow by
    // themselves: Player::FixedUpdate notices the new CostMult and raises isCostUpdate.
    switch (clickNumber) {
        case 1: CostMult = 1; break;
        case 2: CostMult = 5; break;
        case 3: CostMult = 10; break;
        case 4: CostMult = 50; break;
        case 5:
            CostMult = 100;
            clickNumber = 0;
            break;
        default: break;
    }
    clickNumber += 1;
    if (engine::ui::VisualElement* container = _root.get())
        if (auto* button = container->Q<engine::ui::Button>("Button_EnablrCharacters"))
            button->text = "X" + std::to_string(CostMult);
}

engine::Routine ListCharacters::CharacterContainerAnimation() {
    if (engine::ui::VisualElement* container = _root.get()) {
        container->style().transitionDuration = kSlideSeconds;
        y = engine::ui::Length::Px(0);
        container->style().translate = {0, y.value};
    }
    co_await engine::NextFrame{};
}

void ListCharacters::FixedUpdate() {
    if (!Player::isCostUpdate) return;
    // The first check clears the flag; every unlocked character is still checked.
    const std::vector<engine::Ref<Player>> characters = Player::PlayerCharacters;
    for (const engine::Ref<Player>& ref : characters)
        if (Player* character = ref.get()) character->CostCheck();
}

void ListCharacters::OnFocus(bool has_focus) {
    if (!has_focus) Save();
}

LineDamage ListCharacters::KeptDamage() const {
    LineDamage damage{Player::allCharactersDP, {}};
    // A level starts at 1, so level - 1 is the purchase count: three purchases make level 4 and
    // store 3. Player::GiveBackKeptDamage compares the same figure before it accepts the damage.
    for (const Player* p : gameObject().GetComponents<Player>())
        damage.cards.push_back({p->_buttonNumber, p->level - 1, p->_DP, p->DPMultiplier});
    return damage;
}

void ListCharacters::Save() {
    const engine::LocalTime now = engine::WallClock::Now();
    _saveFile->oldTime = DateTime{now.ticks, now.kind};
    _saveFile->CharacterNumber = CharacterNumber;
    _saveFile->CharacterLevelNumber = CharacterLevelNumber;
    if (Wallet* wallet = _wallet.get()) _saveFile->Coins = wallet->GetCoins();
    _saveFile->ChapterNumber = shared::UiTextLevel::_staticChapter;
    _saveFile->LevelNumber = shared::UiTextLevel::_staticLevelNumber;
    if (SaveAndLoad* saves = _saveAndLoad.get()) {
        // The line and the damage are written apart from the save, so loading checks both against
        // the saved purchases and passes over one that does not match.
        saves->SaveGame(*_saveFile);
        if (const SnapController* snap = snapController.get()) saves->SaveLine(snap->Line());
        saves->SaveDamage(KeptDamage());
    }
}

}  // namespace game

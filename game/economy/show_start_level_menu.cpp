#include "game/economy/show_start_level_menu.h"

#include <string>

#include "game/economy/load_screen.h"
#include "game/model/offline_time.h"
#include "game/state/game_state.h"

namespace game {

void ShowStartLevelMenu::OnEnable() {
    _saveFile = _saveEndLoad ? _saveEndLoad->LoadGame() : nullptr;
    if (!_saveFile) {
        // A new game: nothing to pay, ever.
        if (engine::ui::UIDocument* menu = _uIDocument.get()) menu->SetEnabled(false);
        return;
    }
    dateTimeLoad = _saveFile->oldTime;
    dateTimeNow = engine::WallClock::Now();
    if (engine::ui::UIDocument* menu = _uIDocument.get()) {
        engine::ui::VisualElement* root = menu->rootVisualElement();
        textGems = root->Q<engine::ui::Label>("BonusGems");
        _doubleButton = root->Q<engine::ui::Button>("DoubleButton");
        _closeButton = root->Q<engine::ui::Button>("CloseButton");
        // Added once per activation and removed on deactivation, so a button never pays twice.
        if (engine::ui::Button* b = _doubleButton.get()) b->clicked.Add([this] { WalletUpdate(2); }, this);
        if (engine::ui::Button* b = _closeButton.get()) b->clicked.Add([this] { WalletUpdate(1); }, this);
    }
    if (!_closed) StartRoutine(Coins());
    ShowMenu(false);
}

void ShowStartLevelMenu::OnDisable() {
    if (engine::ui::Button* b = _doubleButton.get()) b->clicked.RemoveByKey(this);
    if (engine::ui::Button* b = _closeButton.get()) b->clicked.RemoveByKey(this);
}

engine::Routine ShowStartLevelMenu::Coins() {
    while (!isLoad) co_await engine::NextFrame{};
    _minutesAway = game::MinutesAway(dateTimeLoad, dateTimeNow);
    _minutesPaid = MinutesPaid(_minutesAway);
    if (_minutesPaid <= 0) {
        CloseMenu();
        co_return;
    }
    ShowMenu(true);
    ShowTimeAway();
    // 30 gems a minute for every point of damage, as one exact product.
    GemAmount bonus = GemFromWhole(shared::Player::allCharactersDP);
    GemMultiply(bonus, static_cast<uint32_t>(kGemsPerMinute * _minutesPaid));
    Receipts(bonus);
}

void ShowStartLevelMenu::Receipts(const GemAmount& cost) {
    GemAdd(AddCoins, cost);
    if (engine::ui::Label* label = textGems.get()) label->text = "+" + GemsToText();
}

std::string ShowStartLevelMenu::GemsToText() const {
    return GemShortText(AddCoins);
}

void ShowStartLevelMenu::WalletUpdate(int32_t mult) {
    if (_closed) return;
    GemMultiply(AddCoins, static_cast<uint32_t>(std::max(mult, 0)));
    if (Wallet* wallet = _wallet.get()) wallet->Receipts(AddCoins);
    CloseMenu();
}

void ShowStartLevelMenu::CloseMenu() {
    _closed = true;
    if (engine::ui::UIDocument* menu = _uIDocument.get()) menu->SetEnabled(false);
    LoadScreen::isStartSpawn = true;
}

void ShowStartLevelMenu::ShowMenu(bool shown) {
    if (engine::ui::UIDocument* menu = _uIDocument.get())
        menu->rootVisualElement()->style().display =
            shown ? engine::ui::Display::Flex : engine::ui::Display::None;
}

void ShowStartLevelMenu::ShowTimeAway() {
    engine::ui::UIDocument* menu = _uIDocument.get();
    auto* label = menu ? menu->rootVisualElement()->Q<engine::ui::Label>("Text_TimeAway") : nullptr;
    if (!label) return;
    const int32_t hours = _minutesAway / 60, minutes = _minutesAway % 60;
    std::string text = "Your line held for ";
    if (hours > 0) text += std::to_string(hours) + " h ";
    text += std::to_string(minutes) + " min";
    if (_minutesPaid >= kMaxMinutesAway) text += " (the most paid)";
    label->text = text;
}

}  // namespace game

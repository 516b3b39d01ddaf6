/*
 * Pays gems for time in which the game did not run. OnEnable loads the save and notes both ends of
 * the absence, Coins waits for the restore and works out the start's bonus, and Update passes
 * later standstills to OfferStandstill. Both routes add to AddCoins and set _offering;
 * WalletUpdate pays the sum and closes the menu. Standstills before the start's offer are only
 * noted, because the damage total is not final until the restore is done.
 */
#include "game/economy/show_start_level_menu.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/time/world.h"
#include "game/economy/load_screen.h"
#include "game/model/offline_time.h"
#include "game/state/game_state.h"

namespace game {
namespace {
// Adds in 64 bits, so large minute counts stop at the int32 maximum instead of overflowing. Only
// the upper end is limited, which suits counts that are not negative.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::max()));
}
}  // namespace

void ShowStartLevelMenu::OnEnable() {
    _saveFile = _saveEndLoad ? _saveEndLoad->LoadGame() : nullptr;
    if (_saveFile) {
        dateTimeLoad = _saveFile->oldTime;
        // Taken here and not after the wait in Coins, so time spent restoring is not counted as
        // time away.
        dateTimeNow = engine::WallClock::Now();
    } else {
        _startDone = true;  // a new game: nothing to pay at the start
    }
    if (engine::ui::UIDocument* menu = _uIDocument.get()) {
        engine::ui::VisualElement* root = menu->rootVisualElement();
        textGems = root->Q<engine::ui::Label>("BonusGems");
        _doubleButton = root->Q<engine::ui::Button>("DoubleButton");
        _closeButton = root->Q<engine::ui::Button>("CloseButton");
        // Added once per activation and removed on deactivation, so a button never pays twice.
        if (engine::ui::Button* b = _doubleButton.get()) b->clicked.Add([this] { WalletUpdate(2); }, this);
        if (engine::ui::Button* b = _closeButton.get()) b->clicked.Add([this] { WalletUpdate(1); }, this);
        // An offer can still be open when the component is enabled again; the document then has to
        // stay on.
        if (!_saveFile && !_offering) menu->SetEnabled(false);
    }
    if (!_startDone) StartRoutine(Coins());
    ShowMenu(_offering);
}

void ShowStartLevelMenu::OnDisable() {
    if (engine::ui::Button* b = _doubleButton.get()) b->clicked.RemoveByKey(this);
    if (engine::ui::Button* b = _closeButton.get()) b->clicked.RemoveByKey(this);
}

void ShowStartLevelMenu::Update() {
    // UTC does not jump with daylight saving or a change of time zone, so neither looks like a
    // standstill.
    const int32_t still = _standstill.Frame(UtcNowTicks(), time().deltaTime());
    if (MinutesPaid(still) > 0) OfferStandstill(still);
}

void ShowStartLevelMenu::OfferStandstill(int32_t minutes) {
    const int32_t paid = MinutesPaid(minutes);
    if (!_startDone && !_offering) {
        // Still restoring: the start works out its bonus with the final damage total and adds this.
        _earlyAway = SaturatingAdd(_earlyAway, minutes);
        _earlyPaid = SaturatingAdd(_earlyPaid, paid);
        _capped = _capped || paid >= kMaxMinutesAway;
        return;
    }
    // A new game's first second, before play: nothing has been fought, nothing is owed.
    if (!_offering && !LoadScreen::isStartSpawn) return;
    if (!_offering) {
        // A new offer: the last one is paid and gone.
        AddCoins.clear();
        _minutesAway = _minutesPaid = 0;
        _capped = false;
        _offering = true;
        if (engine::ui::UIDocument* menu = _uIDocument.get()) menu->SetEnabled(true);
        ShowMenu(true);
    }
    _minutesAway = SaturatingAdd(_minutesAway, minutes);
    _minutesPaid = SaturatingAdd(_minutesPaid, paid);
    // Tested for each stretch and not for the sum, so several stretches together may pay more than
    // kMaxMinutesAway. Once set, the flag stays until a new offer clears it.
    _capped = _capped || paid >= kMaxMinutesAway;
    ShowTimeAway();
    // Only the new stretch is priced, at the present damage total; gems already on offer keep
    // their amount.
    AddToBonus(paid);
}

engine::Routine ShowStartLevelMenu::Coins() {
    while (!isLoad) co_await engine::NextFrame{};
    // The qualifier is needed because the member MinutesAway() hides the free function of that
    // name.
    const int32_t away = game::MinutesAway(dateTimeLoad, dateTimeNow);
    _minutesAway = SaturatingAdd(away, _earlyAway);
    // The absence goes through MinutesPaid alone, and the early stretches were already reduced to
    // their paid minutes, so their sum must not be put through it again.
    _minutesPaid = SaturatingAdd(MinutesPaid(away), _earlyPaid);
    _capped = _capped || MinutesPaid(away) >= kMaxMinutesAway;
    if (_minutesPaid <= 0) {
        CloseMenu();
        co_return;
    }
    _offering = true;
    ShowMenu(true);
    ShowTimeAway();
    AddToBonus(_minutesPaid);
}

void ShowStartLevelMenu::AddToBonus(int32_t minutes_paid) {
    // 30 gems a minute for every point of damage, as one exact product.
    GemAmount bonus = GemFromWhole(shared::Player::allCharactersDP);
    // For example, 10 paid minutes give a factor of 300, and a damage total of 5 then makes 1500
    // gems.
    GemMultiply(bonus, static_cast<uint32_t>(kGemsPerMinute) * static_cast<uint32_t>(minutes_paid));
    Receipts(bonus);
}

// `cost` is only the part being added; the label shows the whole bonus after it.
void ShowStartLevelMenu::Receipts(const GemAmount& cost) {
    GemAdd(AddCoins, cost);
    if (engine::ui::Label* label = textGems.get()) label->text = "+" + GemsToText();
}

std::string ShowStartLevelMenu::GemsToText() const {
    return GemShortText(AddCoins);
}

void ShowStartLevelMenu::WalletUpdate(int32_t mult) {
    // CloseMenu clears _offering, so a second click, on either button, pays nothing.
    if (!_offering) return;
    // A negative factor becomes 0; cast directly, -1 would turn into 4294967295.
    GemMultiply(AddCoins, static_cast<uint32_t>(std::max(mult, 0)));
    if (Wallet* wallet = _wallet.get()) wallet->Receipts(AddCoins);
    // Comes before Paid is raised, so listeners find the gems in the wallet and no offer open.
    CloseMenu();
    Paid.Raise();
}

// Also the way out when nothing is owed: raising isStartSpawn is what lets play begin, and
// OfferStandstill opens no new offer before it.
void ShowStartLevelMenu::CloseMenu() {
    _startDone = true;
    _offering = false;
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
    // Past the most paid, the line says what was paid of it.
    std::string text = "Your line held for " + DurationText(_minutesAway);
    if (_capped) text += " (" + DurationText(_minutesPaid) + " paid)";
    label->text = text;
}

}  // namespace game

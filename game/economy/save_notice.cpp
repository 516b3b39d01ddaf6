/*
 * Turns the trouble noted at start-up into one line of text and shows it in a box for a while.
 * Awake finds the elements and hides the box, OnEnable connects the tap and starts Tell, and Tell
 * waits for the loading screen before it picks the text. Once `shown` is set, later activations no
 * longer start the routine.
 */
#include "game/economy/save_notice.h"

#include <array>
#include <cstdio>

#include "game/economy/load_screen.h"

namespace game {

std::string SaveNotice::Text(SaveAndLoad::Trouble trouble, const DateTime& restoredFrom, const engine::LocalTime& now) {
    using Trouble = SaveAndLoad::Trouble;
    switch (trouble) {
        case Trouble::None: return {};
        case Trouble::NewGame: return "Your last save could not be read: a new game was started";
        case Trouble::StuckNewGame: return "Your last save had nothing left to play: a new game was started";
        // The only case that needs a time, so it leaves the switch for the code below.
        case Trouble::RestoredBackup: break;
    }
    // The save keeps local time: shown as the player's clock showed it then.
    const engine::CivilTime then = engine::WallClock::CivilOf(restoredFrom.ticks);
    const engine::CivilTime today = engine::WallClock::CivilOf(now.ticks);
    // Months count from 1, so the index is month - 1.
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The longest text, such as "31 Dec, 23:59", fits easily. A save from today gives just
    // "09:05"; the year is compared too, so the same date a year earlier still shows its day.
    char when[32];
    if (then.year == today.year && then.month == today.month && then.day == today.day)
        std::snprintf(when, sizeof when, "%02d:%02d", then.hour, then.minute);
    else
        std::snprintf(when, sizeof when, "%d %s, %02d:%02d", then.day, kMonths[static_cast<size_t>(then.month - 1)],
                      then.hour, then.minute);
    return std::string("Your last save could not be read: your progress from ") + when + " was restored";
}

void SaveNotice::Awake() {
    engine::ui::UIDocument* document = _uIDocument.get();
    // Without a document both references stay empty, which Show and IsShowing accept.
    engine::ui::VisualElement* root = document ? document->rootVisualElement() : nullptr;
    _box = root ? root->Q("SaveNotice") : nullptr;
    _line = root ? root->Q<engine::ui::Button>("Button_SaveNotice") : nullptr;
    Show(false);
}

void SaveNotice::OnEnable() {
    if (engine::ui::Button* line = _line.get()) {
        // Removing by key first keeps a repeated activation from adding a second handler.
        line->clicked.RemoveByKey(this);
        line->clicked.Add([this] { Show(false); }, this);
    }
    if (!shown) StartRoutine(Tell());
}

bool SaveNotice::IsShowing() const {
    const engine::ui::VisualElement* box = _box.get();
    return box && box->style().display == engine::ui::Display::Flex;
}

engine::Routine SaveNotice::Tell() {
    // Told over the play screen, not behind the loading picture.
    while (!LoadScreen::isEnable || LoadScreen::isLoad) co_await engine::NextFrame{};
    const std::string text = Text(SaveAndLoad::trouble, SaveAndLoad::restoredFrom, engine::WallClock::Now());
    // Looked at again because `shown` may have been set during the wait.
    if (text.empty() || shown) co_return;
    shown = true;
    if (engine::ui::Button* line = _line.get()) line->text = text;
    Show(true);
    co_await engine::WaitSeconds{kShowSeconds};
    // After a tap the box is already hidden, and this changes nothing.
    Show(false);
}

void SaveNotice::Show(bool on) {
    if (engine::ui::VisualElement* box = _box.get())
        box->style().display = on ? engine::ui::Display::Flex : engine::ui::Display::None;
}

}  // namespace game

#pragma once
// The bonus menu of a return: once the restore has made the damage total final, it pays the time away
// as 30 gems per minute per point of damage, offered once ("CloseButton") or doubled ("DoubleButton").
// Play starts when the menu closes, at once when there is nothing to pay, and on a new game the menu
// never shows. It owns the process-wide flag the character restore raises when it is done.
// Later in the run it pays, through the same menu and by the same rules, the time the game's clock stood
// still (a hidden page, a suspended system) when that is longer than the unpaid first minutes; play goes
// on behind the menu. A stretch noticed while the start's bonus is still open is added to it.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/ref.h"
#include "engine/system/wall_clock.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "game/model/gem_amount.h"
#include "game/model/offline_time.h"
#include "game/economy/save_and_load.h"
#include "game/model/save_file_list.h"
#include "game/economy/wallet.h"
#include "game/state/game_state.h"

namespace game {

class ShowStartLevelMenu : public engine::Component, public shared::ShowStartLevelMenu {
  public:
    static constexpr int32_t kGemsPerMinute = 30;

    void OnEnable() override;
    void OnDisable() override;
    // Watches the wall clock between frames for a stretch the clock stood still.
    void Update() override;

    // Pays the bonus times `mult` into the wallet, closes the menu and starts play.
    void WalletUpdate(int32_t mult);
    // Adds to the bonus and shows it.
    void Receipts(const GemAmount& cost);
    // The short text of the bonus.
    std::string GemsToText() const;

    // Waits for the restore, then offers the bonus or starts play.
    engine::Routine Coins();

    // Raised when a button has paid the bonus into the wallet: a save then keeps the time as paid.
    engine::Event<> Paid;
    // Whether a bonus waits for a button.
    bool IsOffering() const { return _offering; }
    const GemAmount& Bonus() const { return AddCoins; }
    // The whole minutes away, and those of them the bonus pays (of every stretch the menu offers now).
    int32_t MinutesAway() const { return _minutesAway; }
    int32_t MinutesAwayPaid() const { return _minutesPaid; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_uIDocument", _uIDocument);
        v.Field("_saveEndLoad", _saveEndLoad);
        v.Field("_wallet", _wallet);
    }

    // The menu's own document, with "BonusGems", "DoubleButton" and "CloseButton".
    engine::Ref<engine::ui::UIDocument> _uIDocument;
    engine::Ref<SaveAndLoad> _saveEndLoad;
    engine::Ref<Wallet> _wallet;
    engine::ui::ElementRef<engine::ui::Label> textGems;
    std::shared_ptr<SaveFileList> _saveFile;
    DateTime dateTimeLoad;
    engine::LocalTime dateTimeNow;
    GemAmount AddCoins;

  private:
    void ShowMenu(bool shown);
    void CloseMenu();
    void ShowTimeAway();
    // Opens the menu on a stretch the clock stood still in play, or adds it to the menu open.
    void OfferStandstill(int32_t minutes);
    void AddToBonus(int32_t minutes_paid);

    engine::ui::ElementRef<engine::ui::Button> _doubleButton, _closeButton;
    int32_t _minutesAway = 0;
    int32_t _minutesPaid = 0;
    // Stretches the clock stood still before the start's bonus was worked out: the start adds them.
    int32_t _earlyAway = 0, _earlyPaid = 0;
    bool _startDone = false;  // the start's bonus is paid, or there was nothing to pay
    bool _offering = false;   // the menu shows a bonus and waits for a button
    bool _capped = false;     // a stretch of the bonus was longer than the most paid
    StandstillWatch _standstill;
};

}  // namespace game

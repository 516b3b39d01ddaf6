#pragma once
// The player's gems: one wallet in the scene. It shows the amount in the HUD, adds income, and
// checks and pays prices.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/model/gem_amount.h"
#include "game/economy/save_and_load.h"
#include "game/state/game_state.h"

namespace game {

class Wallet : public engine::Component, public shared::Wallet {
  public:
    Wallet() = default;
    // A copy gets its own amount: two wallets never share one list.
    Wallet(const Wallet& other);

    void Awake() override;
    void FixedUpdate() override;

    // Adds an income (the parameter is named as the callers know it).
    void Receipts(const GemAmount& cost);
    // Whether the wallet holds at least `cost`; with isWriteOff also pays it, except while a saved
    // game is being restored. Zero groups at the top of `cost` are removed in place.
    bool isPay(GemAmount& cost, bool isWriteOff);
    // Subtracts `cost`; only after isPay found it affordable.
    void Pay(const GemAmount& cost);
    std::string GemsToText() const;
    void AddCoinStatic(int32_t coins);

    // The current list itself (the save record shares it); LoadCoins replaces it.
    const std::shared_ptr<GemAmount>& GetCoins() const { return _walletGems; }
    void LoadCoins(std::shared_ptr<GemAmount> oldGems);

    // What the gem label shows (also kept without a HUD, for tests and tools).
    const std::string& ShownText() const { return _shownText; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_uIDocument", _uIDocument);
        v.Field("_startGems", _startGems);
        v.Field("_walletGems", *_walletGems);
        v.Field("_saveAndLoad", _saveAndLoad);
    }

    // The HUD document holding "NextLevel" with the label "Text_Gems".
    engine::Ref<engine::ui::UIDocument> _uIDocument;
    GemAmount _startGems;
    // Found at activation.
    engine::ui::ElementRef<engine::ui::Label> textGems;
    engine::Ref<SaveAndLoad> _saveAndLoad;

  private:
    void ShowGems();

    std::shared_ptr<GemAmount> _walletGems = std::make_shared<GemAmount>();
    std::string _shownText;
};

}  // namespace game

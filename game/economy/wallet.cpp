/*
 * Holds the player's gems as a list of groups and keeps the label text in step with it. Awake
 * fills the list from the save or from the starting gems. After that, income enters through
 * Receipts and prices go through isPay, which calls Pay when asked to; adding, paying and loading
 * each finish with ShowGems.
 */
#include "game/economy/wallet.h"

#include "game/economy/load_screen.h"
#include "engine/system/log.h"
#include "game/state/game_state.h"

namespace game {

Wallet::Wallet(const Wallet& other)
    : engine::Component(other),
      _uIDocument(other._uIDocument),
      _startGems(other._startGems),
      textGems(other.textGems),
      _saveAndLoad(other._saveAndLoad),
      _walletGems(std::make_shared<GemAmount>(*other._walletGems)),
      _shownText(other._shownText) {}

void Wallet::Awake() {
    if (_uIDocument) {
        if (engine::ui::VisualElement* nextLevel = _uIDocument->rootVisualElement()->Q("NextLevel"))
            textGems = nextLevel->Q<engine::ui::Label>("Text_Gems");
    }
    // Starts from zero groups, so adding _startGems below gives exactly that amount even if Awake
    // runs again.
    _walletGems = std::make_shared<GemAmount>(_startGems.size(), 0);
    std::shared_ptr<SaveFileList> saved = _saveAndLoad ? _saveAndLoad->LoadGame() : nullptr;
    if (!saved) {
        Receipts(_startGems);
        return;
    }
    // A save without a gem list gives an empty wallet, not the starting gems.
    std::shared_ptr<GemAmount> coins = saved->Coins ? saved->Coins : std::make_shared<GemAmount>();
    if (const std::string mended = MendSavedGems(*coins); !mended.empty())
        engine::Log::Warning("Save: the gems held " + mended);
    LoadCoins(std::move(coins));
}

void Wallet::FixedUpdate() {
    // Income collected since the last step is credited in one go, then zeroed so it counts once.
    if (_receipts == 0) return;
    AddCoinStatic(_receipts);
    _receipts = 0;
}

void Wallet::Receipts(const GemAmount& cost) {
    GemAdd(*_walletGems, cost);
    shared::Player::isCostUpdate = true;
    ShowGems();
}

bool Wallet::isPay(GemAmount& cost, bool isWriteOff) {
    const bool loading = LoadScreen::isLoad;
    GemTrimTop(cost);
    // Prices may carry a group of 1000 or more; compare and pay their carried form, so that the
    // answer is exact. The caller's list keeps its own form (its price text depends on it).
    GemAmount carried = cost;
    // Groups run from the lowest up in thousands: {1500, 2} carries to {500, 3}, both 3500 gems.
    GemCarry(carried);
    GemCarry(*_walletGems);
    const bool enough = GemCovers(*_walletGems, carried);
    if (enough && isWriteOff && !loading) Pay(carried);
    return enough;
}

void Wallet::Pay(const GemAmount& cost) {
    GemSubtract(*_walletGems, cost);
    ShowGems();
}

std::string Wallet::GemsToText() const {
    return GemFullText(*_walletGems);
}

void Wallet::AddCoinStatic(int32_t coins) {
    Receipts(GemFromCount(coins));
}

void Wallet::LoadCoins(std::shared_ptr<GemAmount> oldGems) {
    // Null becomes an empty list because the other methods dereference _walletGems without a
    // check.
    _walletGems = oldGems ? std::move(oldGems) : std::make_shared<GemAmount>();
    ShowGems();
}

void Wallet::ShowGems() {
    GemFullTextInto(*_walletGems, _shownText);
    if (textGems) textGems->text = _shownText;
}

}  // namespace game

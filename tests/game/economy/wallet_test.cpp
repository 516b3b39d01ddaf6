/*
 * Checks how a Wallet starts, receives, pays and shows gems, with amounts held as groups of a
 * thousand, lowest first. A wallet takes its starting gems or the saved coins when its object
 * wakes, so its fields, and any save file, must be in place before the holder is made active.
 * After that, Receipts and isPay change the list, and the shown text follows it. Pending receipts
 * and the restore flag are static, so they are shared by all wallets.
 */
#include "game/economy/wallet.h"

#include <unistd.h>

#include <filesystem>

#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "game/characters/player.h"
#include "game/economy/load_screen.h"
#include "game/model/save_file_io.h"
#include "game/state/game_state.h"
#include "tests/support/engine_test.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class WalletTest : public testing_support::EngineTest {
  protected:
    WalletTest() {
        ResetGameState();
        // While this flag is set, isPay agrees without taking anything, so the payment tests need
        // it off.
        LoadScreen::isLoad = false;  // play, not a restore
        std::string pattern = (fs::temp_directory_path() / "holdline-wallet-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~WalletTest() override {
        fs::remove_all(folder);
        ResetGameState();
    }

    // A wallet whose object wakes only once its fields are set, as scene loading does.
    Wallet& MakeWallet(GemAmount startGems) {
        engine::GameObject& holder = scene().CreateObject("Wallet");
        holder.SetActive(false);
        // The saves use the test's own folder. Left empty, it means a new game; a gamesave.data
        // written there beforehand makes the wallet wake with its coins.
        auto& saves = holder.AddComponent<SaveAndLoad>(folder);
        Wallet& wallet = holder.AddComponent<Wallet>();
        wallet._startGems = std::move(startGems);
        wallet._saveAndLoad = &saves;
        holder.SetActive(true);
        return wallet;
    }
    // Sets an exact amount whatever the wallet woke with, since LoadCoins replaces the list.
    Wallet& WalletWith(GemAmount gems) {
        Wallet& wallet = MakeWallet({});
        wallet.LoadCoins(std::make_shared<GemAmount>(std::move(gems)));
        return wallet;
    }

    fs::path folder;
};

TEST_F(WalletTest, ANewGameStartsWithTheStartingGems) {
    // Cleared first, so that the check at the end shows waking the wallet sets it.
    Player::isCostUpdate = false;
    Wallet& wallet = MakeWallet({500, 2});
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{500, 2}));
    EXPECT_EQ(wallet.ShownText(), "2,500k");
    EXPECT_TRUE(Player::isCostUpdate);
}

TEST_F(WalletTest, ASavedGameBringsItsCoinsList) {
    SaveFileList saved;
    saved.CharacterNumber = MakeIntList();
    saved.CharacterLevelNumber = MakeIntList();
    saved.Coins = MakeIntList({7, 5});
    ASSERT_TRUE(WriteSaveFileAtomic(folder / "gamesave.data", saved).ok);
    Wallet& wallet = MakeWallet({500, 2});
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{7, 5}));
    // The text shows the top two groups, the lower one padded to three digits, so {7, 5} reads
    // 5,007. The starting gems of 2,500 are ignored because a save exists.
    EXPECT_EQ(wallet.ShownText(), "5,007k");
}

TEST_F(WalletTest, ReceiptsCarryAcrossGroups) {
    Wallet& wallet = WalletWith({999, 999});
    wallet.Receipts({1});
    // 999 + 1 leaves 0 and carries 1 into the next 999, which does the same, so the list grows by
    // a third group.
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{0, 0, 1}));
    EXPECT_EQ(wallet.ShownText(), "1,000Ml");
    EXPECT_EQ(wallet.GemsToText(), "1,000Ml");
}

TEST_F(WalletTest, PaysWithBorrowsAndTrimsTheTop) {
    Wallet& wallet = WalletWith({0, 0, 1});
    GemAmount one = {1};
    EXPECT_TRUE(wallet.isPay(one, true));
    // 1,000,000 - 1: both low groups borrow and become 999, and the top group falls to 0 and is
    // removed.
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{999, 999}));
    EXPECT_EQ(wallet.ShownText(), "999,999k");

    GemAmount all = {999, 999};
    EXPECT_TRUE(wallet.isPay(all, true));
    // Paying everything leaves an empty list and not {0}. Zero has this one form, and it is shown
    // as "0".
    EXPECT_TRUE(wallet.GetCoins()->empty());
    EXPECT_EQ(wallet.ShownText(), "0");
}

TEST_F(WalletTest, ATooLargeCostChangesNothingButTheZeroTops) {
    Wallet& wallet = WalletWith({5, 3, 0});
    GemAmount cost = {6, 3, 0, 0};
    EXPECT_FALSE(wallet.isPay(cost, true));
    // isPay takes the price by reference and removes its zero top groups even when it refuses. The
    // refusal itself is 3,006 against 3,005.
    EXPECT_EQ(cost, (GemAmount{6, 3}));
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{5, 3}));
}

TEST_F(WalletTest, AskingWithoutWriteOffPaysNothing) {
    Wallet& wallet = WalletWith({5, 3});
    GemAmount cost = {5, 3};
    // A price equal to the whole amount counts as affordable.
    EXPECT_TRUE(wallet.isPay(cost, false));
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{5, 3}));
}

TEST_F(WalletTest, NothingIsPaidWhileASavedGameIsRestored) {
    Wallet& wallet = WalletWith({0, 2});
    LoadScreen::isLoad = true;
    // The wallet holds 2,000 and could pay this, so the unchanged list shows that the payment was
    // skipped and not refused.
    GemAmount cost = {500};
    EXPECT_TRUE(wallet.isPay(cost, true));
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{0, 2}));
}

TEST_F(WalletTest, PricesWithGroupsOfAThousandOrMoreCompareAndPayExactly) {
    // A price with a low group above 999 has fewer groups than its value suggests: 2 500 against a
    // wallet of 2 000 must not count as affordable, and must never leave a negative group.
    Wallet& wallet = WalletWith({0, 2});
    GemAmount price = {2500};
    EXPECT_FALSE(wallet.isPay(price, true));
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{0, 2}));
    EXPECT_EQ(price, GemAmount{2500}) << "the caller's price keeps its form";

    // The low group of 1000 carries into the next one: 1000 + 1 * 1000 = 2,000, exactly what the
    // wallet still holds after the refusal.
    GemAmount exact = {1000, 1};  // 2 000, as a price may hold it
    EXPECT_TRUE(wallet.isPay(exact, true));
    EXPECT_TRUE(wallet.GetCoins()->empty());

    Wallet& rich = WalletWith({0, 500, 2});
    // 2500 groups of a thousand are 2,500,000, the same value as {0, 500, 2}, although the price
    // has one group fewer.
    GemAmount big = {0, 2500};
    EXPECT_TRUE(rich.isPay(big, true));
    EXPECT_TRUE(rich.GetCoins()->empty());
}

TEST_F(WalletTest, PendingReceiptsArriveOnTheNextFixedStep) {
    Wallet& wallet = WalletWith({990});
    Wallet::_receipts = 1234;
    run->Frames(3);
    // 990 + 1234 = 2,224, which is stored as {224, 2}. The pending count is then set to zero, so
    // later steps add nothing.
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{224, 2}));
    EXPECT_EQ(Wallet::_receipts, 0);
    run->Frames(3);
    EXPECT_EQ(*wallet.GetCoins(), (GemAmount{224, 2})) << "added once only";
}

TEST_F(WalletTest, TheListIsSharedNotCopied) {
    Wallet& wallet = MakeWallet({});
    auto gems = std::make_shared<GemAmount>(GemAmount{1, 2});
    wallet.LoadCoins(gems);
    // This compares the pointers. The wallet works on the caller's own list, so the receipt below
    // changes gems itself: 1 + 3 = 4.
    EXPECT_EQ(wallet.GetCoins(), gems);
    wallet.Receipts({3});
    EXPECT_EQ(*gems, (GemAmount{4, 2}));
}

TEST_F(WalletTest, TheGemLabelInsideNextLevelFollowsTheAmount) {
    engine::GameObject& hud = scene().CreateObject("HUD");
    auto& document = hud.AddComponent<engine::ui::UIDocument>();
    // Two labels have the same name, and the decoy comes first, so a search from the root would
    // find the wrong one.
    document.LoadAsset(*engine::ui::UIAsset::FromString(
        R"(<UI><VisualElement name="Top"><Label name="Text_Gems" text="decoy"/></VisualElement>)"
        R"(<VisualElement name="NextLevel"><Label name="Text_Gems" text="?"/></VisualElement></UI>)",
        "hud-test"));
    engine::GameObject& holder = scene().CreateObject("Wallet");
    holder.SetActive(false);
    // Built by hand because the document must be set before the object wakes. With no SaveAndLoad
    // given, the wallet begins with its starting gems.
    Wallet& wallet = holder.AddComponent<Wallet>();
    wallet._uIDocument = &document;
    wallet._startGems = {7, 5};
    holder.SetActive(true);

    auto* label = document.rootVisualElement()->Q("NextLevel")->Q<engine::ui::Label>("Text_Gems");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(wallet.textGems.get(), label);
    EXPECT_EQ(label->text, "5,007k");
    GemAmount cost = {7};
    wallet.isPay(cost, true);
    // 5,007 - 7 = 5,000. The label changes during the payment itself, without a frame being run.
    EXPECT_EQ(label->text, "5,000k");
    EXPECT_EQ(document.rootVisualElement()->Q<engine::ui::Label>("Text_Gems")->text, "decoy");
}

TEST_F(WalletTest, WithoutAHudTheWalletStillCounts) {
    Wallet& wallet = MakeWallet({3});
    EXPECT_FALSE(wallet.textGems);
    wallet.Receipts({4});
    EXPECT_EQ(wallet.ShownText(), "7");
}

TEST_F(WalletTest, ACopiedWalletHasItsOwnAmount) {
    Wallet& wallet = WalletWith({1});
    Wallet copy(wallet);
    copy.Receipts({5});
    // Copying a wallet copies the list, unlike LoadCoins, which shares it. The receipt in the copy
    // leaves the first wallet at 1.
    EXPECT_EQ(*wallet.GetCoins(), GemAmount{1});
}

}  // namespace
}  // namespace game

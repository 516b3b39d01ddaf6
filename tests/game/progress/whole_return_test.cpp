// The game's own scene, content/scenes/main.json, with the real characters: a new game, play to level
// three, a focus loss, and a return twenty minutes later (ten of them paid) behind the loading screen,
// with the bonus.
#include <chrono>
#include <filesystem>

#include "engine/system/wall_clock.h"
#include "game/combat/enemy_kill_counter.h"
#include "game/economy/load_screen.h"
#include "game/model/gem_amount.h"
#include "game/model/offline_time.h"
#include "game/model/save_file_io.h"
#include "game/economy/show_start_level_menu.h"
#include "game/progress/register_progress.h"
#include "game/progress/start_next_level.h"
#include "game/progress/ui_text_level.h"
#include "tests/game/characters/characters_fixture.h"

namespace game {
namespace {

class WholeReturnTest : public characters_testing::CharactersTest {
  protected:
    WholeReturnTest() {
        RegisterProgressTypes();
        engine::WallClock::SetManual({engine::WallClock::TicksOf({2026, 5, 2, 20, 0, 0, 0}), 2});
    }
    ~WholeReturnTest() override { engine::WallClock::ResetForTests(); }

    // Fails the test (the caller stops through ASSERT_NO_FATAL_FAILURE) when the scene or one of the
    // objects the test drives is missing, instead of running on with null pointers.
    void LoadMain() {
        loaded = engine::SceneLoader::LoadFile(
            scene(), std::filesystem::path(__FILE__).parent_path() / "../../../content/scenes/main.json");
        ASSERT_TRUE(loaded.ok) << "content/scenes/main.json did not load: " << loaded.error;
        wallet = Required<Wallet>("wallet");
        panel = loaded.Object("charactersPanel").get();
        ASSERT_NE(panel, nullptr) << "main.json has no object with the id \"charactersPanel\"";
        flag = Required<NextLevelFlag>("flag");
        levels = Required<Levels>("levels");
        spawner = Required<SpawnEnemy2>("spawn");
        numbers = Required<UiTextLevel>("numbers");
        loadScreen = Required<LoadScreen>("loadScreen");
        menu = Required<ShowStartLevelMenu>("menu");
        menuDocument = Required<engine::ui::UIDocument>("bonusMenu");
        auto* hudDocument = Required<engine::ui::UIDocument>("hud");
        hud = hudDocument ? hudDocument->rootVisualElement() : nullptr;
        ASSERT_TRUE(wallet && flag && levels && spawner && numbers && loadScreen && menu && menuDocument && hud);
    }
    template <typename T>
    T* Required(const char* id) {
        T* component = loaded.Get<T>(id);
        if (!component) ADD_FAILURE() << "main.json has no component with the id \"" << id << "\"";
        return component;
    }
    void EndLevel() {
        flag->SetIsLevelEnd(true);
        run->Frame();
    }
    std::shared_ptr<SaveFileList> SavedRecord() const {
        return ReadSaveFile(dataDir / "gamesave.data").record;
    }
    bool MenuShown() const {
        return menuDocument->isShown() &&
               menuDocument->rootVisualElement()->style().display == engine::ui::Display::Flex;
    }

    UiTextLevel* numbers = nullptr;
    LoadScreen* loadScreen = nullptr;
    ShowStartLevelMenu* menu = nullptr;
    engine::ui::UIDocument* menuDocument = nullptr;
    engine::ui::VisualElement* hud = nullptr;
};

TEST_F(WholeReturnTest, ANewGameToLevelThreeThenAReturnTenMinutesLater) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    // A new game: the loading screen until the first character's restore finds no record, no menu.
    run->Frame();
    EXPECT_TRUE(loadScreen->IsShowing());
    EXPECT_EQ(hud->style().display, engine::ui::Display::None);
    run->Seconds(1.05);
    EXPECT_TRUE(LoadScreen::isStartSpawn);
    EXPECT_FALSE(loadScreen->IsShowing());
    EXPECT_EQ(hud->style().display, engine::ui::Display::Flex);
    EXPECT_FALSE(menuDocument->isShown());

    SetGems({500});  // enough for the first two characters at once, whatever the start amount
    Tap(BuyButton(0));
    run->Seconds(0.2);
    Tap(BuyButton(1));
    run->Frame();
    const engine::Rect buyBox = BuyButton(0)->worldBound();  // where the first card's buy button shows
    ASSERT_EQ(Character(0).level, 2);
    ASSERT_EQ(Character(1).level, 2);
    EndLevel();
    // Each advance in play is saved at once.
    std::shared_ptr<SaveFileList> record = SavedRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->LevelNumber, 2);
    EndLevel();
    run->Frame();
    EXPECT_EQ(UiTextLevel::_staticLevelNumber, 3);
    const GemAmount gems = *wallet->GetCoins();
    const float damage = Player::allCharactersDP;
    ASSERT_GT(damage, 0);
    run->Focus(false);
    record = SavedRecord();
    EXPECT_EQ(record->LevelNumber, 3);
    EXPECT_EQ(*record->CharacterNumber, (std::vector<int32_t>{0, 1}));

    // Ten paid minutes later (past the unpaid first ones), a new run.
    Restart();
    engine::WallClock::Advance(std::chrono::minutes(kUnpaidMinutes + 10));
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    run->Frame();
    EXPECT_TRUE(loadScreen->IsShowing());
    EXPECT_EQ(hud->style().display, engine::ui::Display::None);
    EXPECT_EQ(Root()->style().display, engine::ui::Display::None);  // the characters panel goes with it
    EXPECT_EQ(*wallet->GetCoins(), gems);
    EXPECT_EQ(numbers->LevelNumber(), 3);  // the replay ran at activation
    // The characters come back one after another, without paying.
    run->Seconds(1.05);
    EXPECT_EQ(Character(0).level, 2);
    EXPECT_EQ(Character(1).level, 1);
    // Between two restored characters, a tap where the shop shows in play buys nothing: the restore
    // replays purchases unpaid.
    run->Seconds(0.2);
    run->Click({buyBox.x + buyBox.w / 2, buyBox.y + buyBox.h / 2});
    run->Frame();
    EXPECT_EQ(Character(0).level, 2);
    run->Seconds(0.3);
    EXPECT_EQ(Character(1).level, 2);
    EXPECT_EQ(*wallet->GetCoins(), gems);
    run->Frame();
    EXPECT_FALSE(loadScreen->IsShowing());
    EXPECT_EQ(hud->style().display, engine::ui::Display::Flex);
    EXPECT_EQ(Root()->style().display, engine::ui::Display::Flex);
    EXPECT_FLOAT_EQ(Player::allCharactersDP, damage);

    // The bonus: 30 gems a minute for each point of damage.
    ASSERT_TRUE(MenuShown());
    GemAmount bonus = GemFromWhole(damage);
    GemMultiply(bonus, 30 * 10);
    EXPECT_EQ(menu->Bonus(), bonus);
    EXPECT_FALSE(LoadScreen::isStartSpawn);
    const size_t objects = scene().ObjectCount();
    run->Seconds(3);
    EXPECT_EQ(scene().ObjectCount(), objects);  // nothing spawns before the menu closes

    Tap(menuDocument->rootVisualElement()->Q("CloseButton"));
    EXPECT_TRUE(LoadScreen::isStartSpawn);
    GemAmount expected = gems;
    GemAdd(expected, bonus);
    EXPECT_EQ(*wallet->GetCoins(), expected);
    EXPECT_EQ(UiTextLevel::_staticLevelNumber, 3);
    // Play resumes at level 3: zombies come, and the shooter's kills count for it.
    const EnemyKillCounter* kills = loaded.Get<EnemyKillCounter>("counter");
    for (int frame = 0; frame < 60 * 10 && kills->EnemyKilled() == 0; ++frame) run->Frame();
    EXPECT_GT(kills->EnemyKilled(), 0);
    EXPECT_EQ(UiTextLevel::_staticLevelNumber, 3);
}

TEST_F(WholeReturnTest, AnAdvanceMarksTheFallenAndABuyBringsThemBack) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    run->Seconds(1.1);
    SetGems({0, 0, 100});
    Tap(BuyButton(0));
    run->Seconds(0.2);
    Tap(BuyButton(1));
    run->Frame();
    ASSERT_NE(Character(1).Figure(), nullptr) << "a second figure holds the line";
    engine::GameObject* figure = Character(0).Figure();
    ASSERT_NE(figure, nullptr);
    scene().Destroy(figure->ref());  // fallen in the fight
    run->Frame();
    ASSERT_TRUE(Character(0).isDeath);
    EXPECT_FALSE(Character(0).isLife);
    run->Frames(3);
    EXPECT_FALSE(BuyButton(0)->enabledSelf());

    EndLevel();
    EXPECT_TRUE(Character(0).isLife);
    EXPECT_TRUE(Character(0).isDeath);  // still down until bought back
    run->Frames(3);
    EXPECT_TRUE(BuyButton(0)->enabledSelf());
    Tap(BuyButton(0));
    run->Frame();
    EXPECT_NE(Character(0).Figure(), nullptr);
    EXPECT_FALSE(Character(0).isDeath);
}

TEST_F(WholeReturnTest, ATimeAwayPaidInPlayIsSavedAsPaidAndARestartDoesNotPayItAgain) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    run->Seconds(1.1);
    Tap(BuyButton(0));
    run->Seconds(2);
    ASSERT_GT(Player::allCharactersDP, 0);
    // A hidden page: the game loses focus and saves, then no frames for forty minutes.
    run->Focus(false);
    const std::shared_ptr<SaveFileList> hidden = SavedRecord();
    ASSERT_TRUE(hidden);
    engine::WallClock::Advance(std::chrono::minutes(40) + std::chrono::seconds(1));
    run->Frame(40 * 60 + 1);
    run->Focus(true);
    run->Frame();
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(menu->MinutesAwayPaid(), 40 - kUnpaidMinutes);
    const GemAmount bonus = menu->Bonus();
    Tap(menuDocument->rootVisualElement()->Q("DoubleButton"));
    EXPECT_FALSE(MenuShown());
    // Saved at once with the time it was paid, so the minutes cannot be paid again.
    const std::shared_ptr<SaveFileList> paid = SavedRecord();
    ASSERT_TRUE(paid);
    const engine::LocalTime now = engine::WallClock::Now();
    EXPECT_EQ(paid->oldTime.ticks, now.ticks);
    EXPECT_EQ(*paid->Coins, *wallet->GetCoins());
    GemAmount kept = *wallet->GetCoins();
    GemAmount doubled = bonus;
    GemMultiply(doubled, 2);
    GemAmount expected = *hidden->Coins;
    GemAdd(expected, doubled);
    EXPECT_TRUE(GemCovers(kept, expected)) << "the wallet holds the doubled bonus besides what it had";

    // The tab is closed straight after; a new start a minute later pays nothing.
    Restart();
    engine::WallClock::Advance(std::chrono::minutes(1));
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    run->Seconds(3);
    EXPECT_TRUE(LoadScreen::isStartSpawn);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(*wallet->GetCoins(), kept);
}

// With no figure left nothing kills, so no level ends and no advance would bring anyone back: the
// fallen may be bought back at once, and a buy brings its figure back in the same level.
TEST_F(WholeReturnTest, AWholeLineDownMayBeBoughtBackAtOnce) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    run->Seconds(1.1);
    SetGems({0, 0, 100});
    Tap(BuyButton(0));
    run->Seconds(0.2);
    Tap(BuyButton(1));
    run->Frame();
    const int32_t level = UiTextLevel::_staticLevelNumber;
    scene().Destroy(Character(0).Figure()->ref());
    run->Frame();
    EXPECT_FALSE(Character(0).isLife) << "one figure still stands: the fallen waits for the next level";
    scene().Destroy(Character(1).Figure()->ref());
    run->Frames(3);
    ASSERT_TRUE(Character(0).isDeath && Character(1).isDeath);
    EXPECT_TRUE(Character(0).isLife);
    EXPECT_TRUE(Character(1).isLife);
    EXPECT_TRUE(BuyButton(1)->enabledSelf());
    run->Seconds(0.2);  // past the hold after the last purchase
    Tap(BuyButton(1));
    run->Frame();
    EXPECT_NE(Character(1).Figure(), nullptr);
    EXPECT_FALSE(Character(1).isDeath);
    EXPECT_EQ(UiTextLevel::_staticLevelNumber, level);
    run->Frames(3);
    EXPECT_TRUE(Character(0).isLife) << "still free to come back";
}

// A line that is down earns nothing: a wallet that cannot pay any return gets the cheapest one, and
// nothing more; one that can pay a return gets nothing.
TEST_F(WholeReturnTest, AWholeLineDownThatCannotPayAReturnGetsTheCheapestOne) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    run->Seconds(1.1);
    SetGems({0, 0, 100});
    Tap(BuyButton(0));
    run->Seconds(0.2);
    Tap(BuyButton(1));
    run->Frame();
    SetGems({0, 0, 0, 0, 1});  // a rich wallet: a return can be paid
    const std::string rich = wallet->GemsToText();
    scene().Destroy(Character(0).Figure()->ref());
    scene().Destroy(Character(1).Figure()->ref());
    run->Frames(3);
    EXPECT_EQ(wallet->GemsToText(), rich);

    SetGems({});
    run->Frames(3);
    GemAmount tapper = Character(0)._cost, rookie = Character(1)._cost;
    const int32_t cheaper = GemCovers(rookie, tapper) ? 0 : 1;
    EXPECT_EQ(wallet->GemsToText(), GemFullText(Character(cheaper)._cost));
    run->Frames(10);
    EXPECT_EQ(wallet->GemsToText(), GemFullText(Character(cheaper)._cost)) << "given once, not every frame";
    run->Seconds(0.2);
    Tap(BuyButton(cheaper));
    run->Frame();
    EXPECT_NE(Character(cheaper).Figure(), nullptr);
    EXPECT_EQ(wallet->GemsToText(), "0");
}

TEST_F(WholeReturnTest, PlayIsSavedEveryHalfMinuteWhileSomethingChanged) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    run->Seconds(1.1);
    Tap(BuyButton(0));
    run->Seconds(31);
    std::shared_ptr<SaveFileList> record = SavedRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(*record->CharacterNumber, (std::vector<int32_t>{0}));
    const auto written = std::filesystem::last_write_time(dataDir / "gamesave.data");
    wallet->Receipts({250});
    run->Seconds(31);
    EXPECT_EQ(*SavedRecord()->Coins, *wallet->GetCoins());
    EXPECT_NE(std::filesystem::last_write_time(dataDir / "gamesave.data"), written);
}

}  // namespace
}  // namespace game

// The character base on the real characters panel: purchases, damage growth and the damage total,
// unlocking, the buy buttons and their prices, the hold after a level-up, placing the figure, a
// fallen character brought back, and the restore from the save.
#include <utility>

#include "engine/render/sprite_renderer.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/mobs_collision.h"
#include "game/model/character_cost.h"
#include "game/placement/draggable_players.h"
#include "game/economy/show_start_level_menu.h"
#include "tests/game/characters/characters_fixture.h"

namespace game {
namespace {

using characters_testing::CharactersTest;

class PlayerTest : public CharactersTest {
  protected:
    // A save file in the data folder listing these purchases.
    void WriteSave(std::vector<int32_t> numbers, std::vector<int32_t> counts) {
        SaveFileList record;
        record.CharacterNumber = MakeIntList(std::move(numbers));
        record.CharacterLevelNumber = MakeIntList(std::move(counts));
        record.Coins = MakeIntList({500});
        record.LevelNumber = 3;
        record.ChapterNumber = 1;
        LoadScreen::isStartSpawn = true;  // the save is written only once play has started
        SaveAndLoad(dataDir).SaveGame(record);
        LoadScreen::isStartSpawn = false;
    }
    bool Shown(engine::ui::VisualElement* e) const { return e->style().display == engine::ui::Display::Flex; }
};

TEST_F(PlayerTest, DamageGrowsByItsStepDoublesFromLevel20AndQuadruplesFromLevel50) {
    LoadCharacters();
    StartPlay();
    SetGems({0, 0, 0, 0, 0, 1});  // a fortune
    Player& touch = Character(0);  // base damage 1, step 1
    touch.LevelUP(19);             // levels 1 to 19
    EXPECT_FLOAT_EQ(touch._DP, 20);
    EXPECT_EQ(touch.level, 20);
    const float expected[] = {42, 86, 174};  // the purchases at levels 20, 21, 22
    for (float dp : expected) {
        run->Seconds(0.16);
        touch.LevelUP(1);
        EXPECT_FLOAT_EQ(touch._DP, dp) << "level " << touch.level - 1;
    }
    run->Seconds(0.16);
    touch.LevelUP(27);  // up to level 49
    ASSERT_EQ(touch.level, 50);
    for (int i = 0; i < 2; ++i) {
        const float before = touch._DP;
        run->Seconds(0.16);
        touch.LevelUP(1);
        EXPECT_FLOAT_EQ(touch._DP, (before + 1) * 4);
    }
}

TEST_F(PlayerTest, TheDamageTotalAfterPurchasesOfTwoCharacters) {
    LoadCharacters();
    StartPlay();
    SetGems({0, 10});
    Buy(0);  // the touch character: 1 -> 2, added to an empty total
    EXPECT_FLOAT_EQ(Player::allCharactersDP, 2);
    Buy(1);  // the rookie: 3 -> 6; its base damage is taken off although it never was added
    EXPECT_FLOAT_EQ(Player::allCharactersDP, 2 - 3 + 6);
    Buy(0);  // 2 -> 3
    EXPECT_FLOAT_EQ(Player::allCharactersDP, 5 - 2 + 3);
    EXPECT_EQ(*ListCharacters::CharacterNumber, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(*ListCharacters::CharacterLevelNumber, (std::vector<int32_t>{2, 1}));
}

TEST_F(PlayerTest, APurchaseUnlocksTheNextCharacterWhenItsDamageGrewEnough) {
    LoadCharacters([](nlohmann::json& doc) {
        for (auto& o : doc["objects"])
            if (o["name"] == "CharactersPanel")
                for (auto& c : o["components"])
                    if (c["fields"].contains("_buttonNumber") && c["fields"]["_buttonNumber"] == 3)
                        c["fields"]["_maxDiffDPForOpen"] = 8.5;  // more than the gunner's step of 8
    });
    StartPlay();
    SetGems({0, 100});
    run->Frame();
    for (int32_t k = 1; k < 5; ++k) EXPECT_FALSE(Shown(Card(k))) << k;
    EXPECT_TRUE(Shown(Card(0)));
    ASSERT_EQ(Player::PlayerCharacters.size(), 1u);  // the touch character, from the start

    Buy(0);  // gain 1, the rookie asks for 1
    EXPECT_TRUE(Shown(Card(1)));
    Buy(1);  // gain 3, the gunner asks for exactly 3
    EXPECT_TRUE(Shown(Card(2)));
    Buy(2);  // gain 8, the blaster asks for 8.5
    EXPECT_FALSE(Shown(Card(3)));
    Buy(0);  // a purchase of another character unlocks nobody else
    ASSERT_EQ(Player::PlayerCharacters.size(), 3u);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(Player::PlayerCharacters[static_cast<size_t>(k)].get(), &Character(k));
}

// A later card may also wait for a number of purchases of the one before: the damage step alone
// would show it at the first one.
TEST_F(PlayerTest, ACardThatAsksForLevelsOfTheOneBeforeWaitsForThem) {
    LoadCharacters([](nlohmann::json& doc) {
        for (auto& o : doc["objects"])
            if (o["name"] == "CharactersPanel")
                for (auto& c : o["components"])
                    if (c["fields"].contains("_buttonNumber") && c["fields"]["_buttonNumber"] == 2)
                        c["fields"]["_levelForOpen"] = 3;
    });
    StartPlay();
    SetGems({0, 100});
    Buy(0);
    Buy(1);  // the rookie's first purchase: its step is enough, its level is not
    EXPECT_FALSE(Shown(Card(2)));
    Buy(0);  // another character's purchases count for nothing
    Buy(0);
    EXPECT_FALSE(Shown(Card(2)));
    Buy(1);
    EXPECT_FALSE(Shown(Card(2)));
    Buy(1);  // the third
    EXPECT_TRUE(Shown(Card(2)));
    ASSERT_EQ(Player::PlayerCharacters.size(), 3u);
    EXPECT_EQ(Player::PlayerCharacters[2].get(), &Character(2));
}

TEST_F(PlayerTest, TheFirstPurchasePlacesTheFigure) {
    LoadCharacters();
    StartPlay();
    SetGems({0, 10});
    EXPECT_FALSE(SpawnEnemy2::isStartSpawn);
    Buy(1);
    Player& rookie = Character(1);
    engine::GameObject* figure = rookie.Figure();
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(SpawnEnemy2::isStartSpawn);
    EXPECT_EQ(ListCharacters::CharactersObject, (std::vector<engine::ObjectRef>{figure->ref()}));
    EXPECT_EQ(events->names, (std::vector<std::string>{"Spawn_Character_2"}));
    EXPECT_EQ(figure->GetComponent<engine::SpriteRenderer>()->sortingOrder, 12 - 1);
    auto* health = figure->GetComponent<MobsCollision>();
    EXPECT_FLOAT_EQ(health->HP, 150);
    EXPECT_EQ(health->numberButton, 1);
    // It stands on a snap point, and its entry in the status strip shows.
    auto* drag = figure->GetComponent<DraggablePlayers>();
    ASSERT_TRUE(drag->SnapPoint());
    EXPECT_EQ(figure->localPosition(), drag->SnapPoint()->localPosition());
    EXPECT_EQ(Root()->Q("InfCharacters")->Q("Character_2")->style().display, engine::ui::Display::Flex);
    // Later purchases place nothing more.
    Buy(1, 3);
    EXPECT_EQ(ListCharacters::CharactersObject.size(), 1u);
    EXPECT_EQ(events->names.size(), 1u);
}

TEST_F(PlayerTest, TheMainButtonBuysByTheMultiplierAndShowsItsPrice) {
    LoadCharacters();
    StartPlay();
    SetGems({0, 10});
    run->Frame();
    engine::ui::Button* buy = BuyButton(0);
    EXPECT_EQ(buy->text, "10");
    auto* x = Root()->Q<engine::ui::Button>("Button_EnablrCharacters");
    Tap(x);  // X5
    ASSERT_EQ(ListCharacters::CostMult, 5);
    run->Frames(2);
    Player& touch = Character(0);
    EXPECT_EQ(buy->text, Player::ConvertPoins(touch.Receipts(4)));
    Tap(buy);
    EXPECT_EQ(touch.level, 1 + 4);
    // The x10 and x100 buttons keep their texts and buy 10 and 100 levels.
    run->Seconds(0.16);
    EXPECT_EQ(BuyButton(0, "ButtonCharacterx10")->text, "x10");
    Tap(BuyButton(0, "ButtonCharacterx10"));
    EXPECT_EQ(touch.level, 15);
}

TEST_F(PlayerTest, APurchaseShowsTheNewLevelsPricesOnEveryButton) {
    LoadCharacters();
    StartPlay();
    SetGems({0, 0, 1});
    Tap(Root()->Q<engine::ui::Button>("Button_EnablrCharacters"));  // X5
    run->Frames(2);
    Player& touch = Character(0);
    engine::ui::Button* buy = BuyButton(0);
    engine::ui::Button* ten = BuyButton(0, "ButtonCharacterx10");
    const std::string before = buy->text;
    const GemAmount ten_before = character_cost::Receipts(touch._baseCost, touch._costMultiplie, touch.level, 10);
    Tap(buy);
    run->Frames(2);
    ASSERT_EQ(touch.level, 5);
    EXPECT_NE(buy->text, before);
    EXPECT_EQ(buy->text,
              Player::ConvertPoins(character_cost::Receipts(touch._baseCost, touch._costMultiplie, 5, 4)));
    // What ten levels cost before the purchase no longer pays ten levels after it.
    SetGems(ten_before);
    run->Frames(2);
    EXPECT_FALSE(ten->enabledSelf());
    SetGems(character_cost::Receipts(touch._baseCost, touch._costMultiplie, 5, 10));
    run->Frames(2);
    EXPECT_TRUE(ten->enabledSelf());
}

TEST_F(PlayerTest, ButtonsTheWalletCannotPayAreOffAndGrey) {
    LoadCharacters();
    StartPlay();
    SetGems({12});
    run->Frames(2);
    engine::ui::Button* buy = BuyButton(0);
    engine::ui::Button* ten = BuyButton(0, "ButtonCharacterx10");
    EXPECT_TRUE(buy->enabledSelf());
    EXPECT_FALSE(ten->enabledSelf());
    EXPECT_LT(ten->style().backgroundImageTint.r, 0.5f);
    EXPECT_FLOAT_EQ(buy->style().backgroundImageTint.r, 1);
    Tap(buy);  // 10 paid
    EXPECT_EQ(*wallet->GetCoins(), (GemAmount{2}));
    run->Frames(2);
    EXPECT_FALSE(buy->enabledSelf());
    run->Seconds(0.16);
    Tap(buy);
    EXPECT_EQ(Character(0).level, 2);
}

// A price the wallet cannot pay yet stays readable, and the bar under it shows how much of it the
// wallet holds, by the multiplier's price; once it can pay, the button is green and the bar goes.
TEST_F(PlayerTest, AButtonTheWalletCannotPayYetShowsHowMuchOfItsPriceTheWalletHolds) {
    LoadCharacters();
    StartPlay();
    engine::ui::Button* buy = BuyButton(0);
    engine::ui::VisualElement* bar = Card(0)->Q("BuyProgress");
    ASSERT_NE(bar, nullptr);
    engine::ui::VisualElement* fill = bar->Q("BuyProgressFill");
    ASSERT_NE(fill, nullptr);
    const auto shown = [](const engine::ui::VisualElement* e) {
        return std::as_const(*e).style().display == engine::ui::Display::Flex;
    };
    const auto filled = [&] {
        run->Frame();  // laid out
        return fill->layout().w / bar->layout().w;
    };
    Player& touch = Character(0);
    const GemAmount price = touch._cost;
    ASSERT_EQ(price, (GemAmount{10}));
    struct Step {
        GemAmount gems;
        float part;
    };
    for (const Step& step : {Step{{}, 0}, Step{{4}, 0.4f}, Step{{7}, 0.7f}}) {
        SetGems(step.gems);
        run->Frames(2);
        EXPECT_FALSE(buy->enabledSelf());
        EXPECT_EQ(buy->text, "10");
        EXPECT_GE(std::as_const(*buy).style().color.r, 0.9f) << "the price is not greyed away";
        EXPECT_TRUE(shown(bar));
        EXPECT_NEAR(filled(), step.part, 0.01f) << step.gems.size();
    }
    Tap(Root()->Q<engine::ui::Button>("Button_EnablrCharacters"));  // X5: four levels' price
    run->Frames(2);
    const GemAmount four = touch.Receipts(4);
    EXPECT_EQ(buy->text, Player::ConvertPoins(four));
    EXPECT_NEAR(filled(), GemFraction({7}, four), 0.01f);
    EXPECT_LT(GemFraction({7}, four), 0.5f);

    SetGems(four);
    run->Frames(2);
    EXPECT_TRUE(buy->enabledSelf());
    EXPECT_FALSE(shown(bar));
}

TEST_F(PlayerTest, APurchaseTheWalletCannotPayStopsAtTheFirstUnpaidLevel) {
    LoadCharacters();
    StartPlay();
    SetGems({25});  // the levels cost 10, 11, 13 ...
    Player& touch = Character(0);
    touch.LevelUP(10);
    EXPECT_EQ(touch.level, 3);  // two levels paid, the third not given away
    EXPECT_EQ(*wallet->GetCoins(), (GemAmount{4}));
    EXPECT_EQ(*ListCharacters::CharacterLevelNumber, (std::vector<int32_t>{2}));
    // Nothing at all when the first level is too dear: no figure, no record.
    run->Seconds(0.16);
    Character(1).LevelUP(1);
    EXPECT_EQ(Character(1).level, 1);
    EXPECT_EQ(Character(1).Figure(), nullptr);
    EXPECT_EQ(ListCharacters::CharacterNumber->size(), 1u);
}

TEST_F(PlayerTest, ASecondPurchaseWithinTheHoldOfAnyLevelUpBuysNothing) {
    LoadCharacters();
    StartPlay();
    SetGems({0, 10});
    Player& touch = Character(0);
    touch.LevelUP(1);
    EXPECT_TRUE(Player::IsLevelUp);
    Player::isCostUpdate = false;
    touch.LevelUP(1);
    Character(1).LevelUP(1);
    EXPECT_EQ(touch.level, 2);
    EXPECT_EQ(Character(1).level, 1);
    EXPECT_TRUE(Player::isCostUpdate);  // the presses only ask for a new price check
    run->Seconds(0.12);
    EXPECT_TRUE(Player::IsLevelUp);
    run->Seconds(0.04);
    EXPECT_FALSE(Player::IsLevelUp);
    touch.LevelUP(1);
    EXPECT_EQ(touch.level, 3);
}

TEST_F(PlayerTest, AFallenCharacterBuysNothingUntilANewLevelThenComesBack) {
    LoadCharacters();
    StartPlay();
    SetGems({0, 10});
    Buy(0);
    Buy(1);
    Player& rookie = Character(1);
    const engine::ObjectRef fallen = rookie.Figure()->ref();
    const engine::ObjectRef point = fallen->GetComponent<DraggablePlayers>()->SnapPoint();
    std::erase(ListCharacters::CharactersObject, fallen);  // bitten down, as the zombie does it
    scene().Destroy(fallen);
    run->Frame();
    EXPECT_TRUE(rookie.isDeath);
    EXPECT_EQ(rookie.Figure(), nullptr);
    run->Frames(4);  // two fixed steps: the fall noticed, the prices checked
    EXPECT_FALSE(BuyButton(1)->enabledSelf());  // its buttons show that they buy nothing
    Player::isCostUpdate = false;
    rookie.LevelUP(1);
    EXPECT_EQ(rookie.level, 2);
    EXPECT_FALSE(Player::isCostUpdate);

    rookie.isLife = true;  // a new level began
    rookie.LevelUP(10);
    engine::GameObject* back = rookie.Figure();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(rookie.isDeath);
    EXPECT_FALSE(rookie.isLife);
    EXPECT_EQ(rookie.level, 12);
    EXPECT_FLOAT_EQ(back->GetComponent<MobsCollision>()->HP, 150);
    EXPECT_EQ(std::count(ListCharacters::CharactersObject.begin(), ListCharacters::CharactersObject.end(),
                         back->ref()),
              1);
    EXPECT_EQ(ListCharacters::CharactersObject.size(), 2u);  // one new figure for the whole purchase
    run->Seconds(0.12);
    EXPECT_EQ(back->GetComponent<DraggablePlayers>()->SnapPoint(), point);  // the fallen one's point was free
}

TEST_F(PlayerTest, TheTouchCharacterDealsNoTapDamageWhileDownAndAgainWhenBack) {
    LoadCharacters();
    StartPlay();
    SetGems({0, 10});
    Buy(0, 2);
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 3);
    Player& touch = Character(0);
    scene().Destroy(touch.Figure()->ref());
    run->Frame();
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 0);
    touch.LevelUP(1);
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 0);
    touch.isLife = true;
    run->Seconds(0.16);
    touch.LevelUP(1);
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 4);
    EXPECT_EQ(InfoText("Character_1"), "4");
}

TEST_F(PlayerTest, WithoutASaveEveryCharacterStartsPlayAfterOneSecond) {
    LoadCharacters();
    run->Seconds(0.95);
    EXPECT_FALSE(LoadScreen::isEnable);
    run->Seconds(0.1);
    EXPECT_TRUE(LoadScreen::isStartSpawn);
    EXPECT_TRUE(LoadScreen::isEnable);
    EXPECT_TRUE(ShowStartLevelMenu::isLoad);
    EXPECT_TRUE(Player::SpawnListcharacters.empty());
}

TEST_F(PlayerTest, ASaveListingNoCharactersReportsTheEndFromTheFirstCharacterOnly) {
    WriteSave({}, {});
    LoadCharacters();
    run->Seconds(1.05);
    EXPECT_TRUE(LoadScreen::isEnable);
    EXPECT_TRUE(ShowStartLevelMenu::isLoad);
    EXPECT_FALSE(LoadScreen::isStartSpawn);  // left to the loading screen
}

TEST_F(PlayerTest, TheRestoreReplaysThePurchasesInButtonOrderWithoutPayment) {
    WriteSave({0, 1, 2}, {3, 0, 2});  // a count of 0 replays one purchase
    LoadCharacters();
    run->Seconds(1.05);
    EXPECT_EQ(Character(0).level, 4);
    EXPECT_EQ(Character(1).level, 1);
    EXPECT_FALSE(LoadScreen::isEnable);
    run->Seconds(0.5);
    EXPECT_EQ(Character(1).level, 2);
    EXPECT_FALSE(LoadScreen::isEnable);
    run->Seconds(0.5);
    EXPECT_EQ(Character(2).level, 3);
    EXPECT_TRUE(LoadScreen::isEnable);  // the last one reports
    EXPECT_TRUE(ShowStartLevelMenu::isLoad);
    EXPECT_EQ(Player::saveButtonNamber, 2);
    EXPECT_EQ(*wallet->GetCoins(), (GemAmount{500}));  // the loading screen is up: nothing paid
    EXPECT_EQ(Player::SpawnListcharacters.size(), 3u);
    EXPECT_EQ(ListCharacters::CharactersObject.size(), 3u);
    EXPECT_EQ(*ListCharacters::CharacterLevelNumber, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_TRUE(events->names.empty());  // restored figures are not purchase events
}

TEST_F(PlayerTest, TheRestoreSkipsEntriesWithoutACountOrWithoutACharacter) {
    WriteSave({0, 9, 1}, {2, 4});  // nobody has number 9; character 1 has no count
    LoadCharacters();
    run->Seconds(2.5);
    EXPECT_EQ(Character(0).level, 3);
    EXPECT_EQ(Character(1).level, 1);
    EXPECT_TRUE(LoadScreen::isEnable);  // reported by character 0, the last one restored
    int warnings = 0;
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.level == engine::LogLevel::Warning && line.text.starts_with("Save:")) ++warnings;
    EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace game

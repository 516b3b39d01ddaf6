// The main scene end to end, headless, played by the autoplay player through pointer events: a new
// game to the first boss won and chapter 2; quitting and starting again (the save, the loading
// screen, the characters back without paying, the bonus for the time away); a damaged save moved
// aside and the backup used.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include "app/holdline/autoplay/simulation.h"
#include "engine/audio/audio_source.h"
#include "tests/app/autoplay/main_game_fixture.h"
#include "engine/render/camera.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/preferences.h"
#include "engine/system/random.h"
#include "engine/system/wall_clock.h"
#include "engine/ui/ui_document.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/load_screen.h"
#include "game/model/offline_time.h"
#include "game/economy/save_and_load.h"
#include "game/model/save_file_io.h"
#include "game/economy/show_start_level_menu.h"
#include "game/progress/ui_text_level.h"
#include "game/economy/wallet.h"
#include "game/model/gem_amount.h"
#include "game/progress/boss_moment.h"
#include "game/register_game_types.h"
#include "game/state/game_state.h"
#include "gridmap/behaviours/grid_map_types.h"

namespace holdline::autoplay {
namespace {

using MainGameTest = MainGameFixture;

TEST_F(MainGameTest, ANewGameWinsItsFirstBossAndReachesChapterTwo) {
    Start(21);
    bool boss_seen = false;
    const bool reached = sim->RunUntil(
        [&](const GameReadout& r) {
            boss_seen = boss_seen || r.boss_level;
            return r.chapter >= 2;
        },
        15 * 60);
    sim->Run(1);
    ASSERT_TRUE(reached) << "chapter " << sim->seconds().back().chapter << " level " << sim->seconds().back().level;
    EXPECT_TRUE(boss_seen);
    EXPECT_FALSE(sim->seconds().back().boss_level);
    EXPECT_EQ(sim->seconds().back().level, 1);
    EXPECT_GE(sim->player().counts().menu_taps, 1) << "the boss waits for the next-level button";
    EXPECT_GE(sim->seconds().back().characters_bought, 2);
    // The events of that road, in the order they happened: the first card is there from the start
    // and bought, zombies are seen, the boss falls and the second chapter brings the second scenery.
    auto at = [&](const char* event, const std::string& detail) -> double {
        for (const GameEvent& e : sim->events())
            if (e.event == event && e.detail == detail) return e.time_s;
        ADD_FAILURE() << "no \"" << event << "\" of " << detail;
        return -1;
    };
    const double tapper = at(EventLog::kUnlocked, "Tapper");
    EXPECT_LT(tapper, 1);
    EXPECT_GE(at(EventLog::kBought, "Tapper"), tapper);
    EXPECT_GT(at(EventLog::kUnlocked, "Rookie"), tapper);
    const double won = at(EventLog::kBossWon, "chapter 1");
    EXPECT_EQ(at(EventLog::kScenery, "dusk"), won) << "the scenery turns with the chapter";
    EXPECT_TRUE(std::any_of(sim->events().begin(), sim->events().end(), [](const GameEvent& e) {
        return e.event == EventLog::kFirstSeen && e.detail == "Zombie";
    }));
    for (size_t i = 1; i < sim->events().size(); ++i) EXPECT_LE(sim->events()[i - 1].time_s, sim->events()[i].time_s);
}

// The boss moment: a banner as the boss level starts, the boss's health on the play screen while it
// stands (and only then), and when it falls a sound and a banner that goes again.
TEST_F(MainGameTest, TheBossLevelHasItsBannerItsHealthAndItsFall) {
    Start(21);
    game::BossMoment* moment = scene().FindFirst<game::BossMoment>();
    ASSERT_NE(moment, nullptr);
    const bool boss = sim->RunUntil(
        [&](const GameReadout& r) {
            EXPECT_TRUE(r.boss_level || moment->ShownHealth() < 0) << "a boss's health before any boss, at " << r.time_s;
            return r.boss_level;
        },
        10 * 60);
    ASSERT_TRUE(boss);
    EXPECT_EQ(moment->BannerTitle(), game::BossMoment::kStartTitle);
    // The bar follows the boss as the line wears it down.
    ASSERT_TRUE(sim->RunUntil([&](const GameReadout&) { return moment->ShownHealth() >= 0; }, 3 * 60));
    float lowest = moment->ShownHealth();
    EXPECT_LE(lowest, 1.0f);
    const bool fell = sim->RunUntil(
        [&](const GameReadout&) {
            if (moment->ShownHealth() >= 0) lowest = std::min(lowest, moment->ShownHealth());
            return moment->Felled() >= 1;
        },
        5 * 60);
    ASSERT_TRUE(fell);
    EXPECT_LT(lowest, 0.9f) << "the bar never moved";
    EXPECT_EQ(moment->BannerTitle(), game::BossMoment::kFallTitle);
    // The reward says what the boss's gold pays, in the prices' notation.
    ASSERT_FALSE(moment->LastReward().empty());
    EXPECT_EQ(moment->BannerLine(), "+" + game::GemShortText(moment->LastReward()) + " GEMS");
    const auto* voice = moment->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->clip, "boss_down");
    sim->Run(moment->_bannerSeconds + 0.1);
    EXPECT_EQ(moment->BannerTitle(), "");
}

// Every boss level played from its start brings its boss: the first zombie it spawns is a boss, also in
// the sets where the boss is one draw among ordinary zombies and the goal is reached in a few kills.
// The zombies of the level before may still be walking when it starts; they are not its spawns.
TEST_F(MainGameTest, EveryBossLevelPlayedFromItsStartBringsItsBoss) {
    std::set<int32_t> sets;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        NewProcess();
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        Start(seed);
        int boss_levels = 0;
        bool in_boss_level = false, first_checked = false;
        std::vector<engine::ObjectRef> before;
        sim->RunUntil(
            [&](const GameReadout& r) {
                if (r.boss_level && !in_boss_level) {
                    ++boss_levels;
                    sets.insert(game::Levels::BossLevelNumber);
                    before = game::SpawnEnemy2::EnemyOnScene;
                    first_checked = false;
                }
                if (!r.boss_level && in_boss_level) {
                    EXPECT_TRUE(first_checked) << "a boss level ended without a spawn of its own at " << r.time_s;
                }
                in_boss_level = r.boss_level;
                if (!in_boss_level || first_checked) return false;
                for (const engine::ObjectRef& zombie : game::SpawnEnemy2::EnemyOnScene) {
                    if (std::find(before.begin(), before.end(), zombie) != before.end()) continue;
                    const game::MobsCollision* health = zombie->GetComponent<game::MobsCollision>();
                    if (!health) {
                        ADD_FAILURE() << zombie->name() << " has no health";
                        return true;
                    }
                    EXPECT_TRUE(health->isBoss) << "boss level " << boss_levels << " (set "
                                                << game::Levels::BossLevelNumber << ") opened with "
                                                << zombie->name() << " at " << r.time_s;
                    first_checked = true;
                    break;
                }
                return false;
            },
            40 * 60);
        EXPECT_GE(boss_levels, 6);
    }
    EXPECT_TRUE(sets.count(2) && sets.count(4)) << "the mixed sets of both chapter groups were played";
}

// A figure that falls and is bought back after the next level shows as two events, in that order.
TEST_F(MainGameTest, AFallenFigureAndItsReturnAreEvents) {
    Start(21);
    ASSERT_TRUE(sim->RunUntil([](const GameReadout& r) { return r.characters_bought >= 2; }, 60));
    game::Player* rookie = nullptr;
    for (game::Player* p : scene().FindFirst<game::ListCharacters>()->gameObject().GetComponents<game::Player>())
        if (p->_buttonNumber == 1) rookie = p;
    ASSERT_NE(rookie, nullptr);
    ASSERT_NE(rookie->Figure(), nullptr);
    scene().Destroy(rookie->Figure()->ref());  // bitten to nothing
    auto count = [this](const char* event) {
        return std::count_if(sim->events().begin(), sim->events().end(), [event](const GameEvent& e) {
            return e.event == event && e.detail == "Rookie";
        });
    };
    sim->Run(0.5);
    EXPECT_EQ(count(EventLog::kFallen), 1);
    EXPECT_EQ(count(EventLog::kBack), 0);
    // The next level lets the player buy the Rookie back, and the autoplay player does.
    ASSERT_TRUE(sim->RunUntil([&](const GameReadout&) { return rookie->Figure() != nullptr; }, 5 * 60));
    sim->Run(0.1);
    EXPECT_EQ(count(EventLog::kFallen), 1);
    EXPECT_EQ(count(EventLog::kBack), 1);
}

TEST_F(MainGameTest, QuittingAndStartingAgainRestoresTheGameAndPaysTheTimeAway) {
    Start(5);
    sim->Run(5 * 60);  // early in chapter 2: the minute played after the return wins no boss
    sim->Quit();  // the window closes: the game loses focus and saves
    const game::SaveReadResult saved = game::ReadSaveFile(data_ / "gamesave.data");
    ASSERT_TRUE(saved) << saved.error;
    GameReadout before;
    before.gems = GemDecimal(*saved.record->Coins);
    before.level = saved.record->LevelNumber;
    before.chapter = saved.record->ChapterNumber;
    const std::vector<int32_t> bought = *saved.record->CharacterNumber;
    const std::vector<int32_t> levels = *saved.record->CharacterLevelNumber;
    const float damage = game::Player::allCharactersDP;
    ASSERT_GE(bought.size(), 2u);
    EXPECT_EQ(bought, *game::ListCharacters::CharacterNumber);

    NewProcess();
    engine::WallClock::Advance(std::chrono::minutes(30));
    Start(6);
    sim->Run(0.1);
    // The loading screen hides the play screen and the field while the characters come back.
    EXPECT_TRUE(game::LoadScreen::isLoad);
    EXPECT_FALSE(scene().FindByName("Main Camera"));
    EXPECT_TRUE(scene().FindByName("Loading Camera"));
    auto* menu = scene().FindFirst<game::ShowStartLevelMenu>();
    ASSERT_NE(menu, nullptr);
    // Back one after another, without paying: the wallet holds what it held.
    ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return game::ShowStartLevelMenu::isLoad; }, 30));
    EXPECT_EQ(*game::ListCharacters::CharacterNumber, bought);
    EXPECT_EQ(*game::ListCharacters::CharacterLevelNumber, levels);
    EXPECT_EQ(game::Player::allCharactersDP, damage);
    const GameReadout restored = ReadGame(sim->runner().world());
    EXPECT_EQ(restored.gems, before.gems);
    EXPECT_EQ(restored.level, before.level);
    EXPECT_EQ(restored.chapter, before.chapter);
    EXPECT_FALSE(game::LoadScreen::isStartSpawn) << "nothing plays before the bonus menu closes";
    game::Wallet* wallet = scene().FindFirst<game::Wallet>();
    const game::GemAmount held = *wallet->GetCoins();

    // The bonus: 30 gems per minute away per point of damage, for the 30 minutes less the unpaid
    // first ones; the player doubles it and play starts.
    ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return game::LoadScreen::isStartSpawn; }, 20));
    const unsigned long long offered =
        30ull * static_cast<unsigned long long>(30 - game::kUnpaidMinutes) * static_cast<unsigned long long>(damage);
    EXPECT_EQ(GemDecimal(menu->Bonus()), std::to_string(2 * offered)) << "doubled";
    EXPECT_GE(sim->player().counts().menu_taps, 1);
    game::GemAmount paid = held;
    game::GemAdd(paid, menu->Bonus());
    EXPECT_EQ(GemDecimal(*wallet->GetCoins()), GemDecimal(paid));
    const GameReadout after = ReadGame(sim->runner().world());
    EXPECT_EQ(after.level, before.level);
    EXPECT_EQ(after.chapter, before.chapter);
    // Play goes on from there. What the restore replayed (levels, bosses, the chapter's scenery) is
    // no news.
    sim->Run(60);
    EXPECT_GE(Position(sim->seconds().back()), Position(before));
    for (const GameEvent& e : sim->events()) {
        EXPECT_NE(e.event, EventLog::kScenery) << e.time_s;
        EXPECT_NE(e.event, EventLog::kBossWon) << e.time_s;
    }
    EXPECT_TRUE(scene().FindByName("Main Camera"));
}

TEST_F(MainGameTest, ADamagedSaveIsMovedAsideAndTheBackupIsUsed) {
    Start(8);
    sim->Run(2 * 60);
    sim->Quit();  // the player leaves the game and comes back: two saves, the first kept as the backup
    sim->runner().Focus(true);
    sim->Run(60);
    sim->Quit();
    const std::filesystem::path save = data_ / "gamesave.data";
    const std::filesystem::path backup = game::SaveBackupPath(save);
    ASSERT_TRUE(std::filesystem::exists(backup));
    const game::SaveReadResult kept = game::ReadSaveFile(backup);
    ASSERT_TRUE(kept) << kept.error;
    { std::ofstream(save, std::ios::binary | std::ios::trunc) << "not a save file"; }

    NewProcess();
    Start(9);
    ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return game::ShowStartLevelMenu::isLoad; }, 30));
    EXPECT_TRUE(std::filesystem::exists(data_ / "gamesave.data.damaged"));
    EXPECT_EQ(game::UiTextLevel::_staticLevelNumber, kept.record->LevelNumber);
    EXPECT_EQ(game::UiTextLevel::_staticChapter, kept.record->ChapterNumber);
    EXPECT_EQ(*game::ListCharacters::CharacterNumber, *kept.record->CharacterNumber);
}

}  // namespace
}  // namespace holdline::autoplay

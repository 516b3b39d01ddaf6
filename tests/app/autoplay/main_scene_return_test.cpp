// A return to the main scene gives back the game as it was left: every character's damage, the buffs
// they were given and the damage total exactly as saved (the buffs depend on the order of every
// purchase, which the save does not keep), and the next purchase of each at the price it had.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/system/log.h"
#include "engine/system/wall_clock.h"
#include "game/characters/baff_damage_character.h"
#include "game/characters/list_characters.h"
#include "game/characters/player.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/load_screen.h"
#include "game/model/line_damage.h"
#include "game/model/save_file_io.h"
#include "game/presentation/audio_manager.h"
#include "game/progress/boss_moment.h"
#include "game/progress/start_next_level.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

// What one character brings to the line, and what its next purchase costs.
struct CardState {
    int32_t level = 0;
    uint32_t damage = 0;  // float bits: "exactly as strong" means bit for bit
    uint32_t buff = 0;
    game::GemAmount next_price, ten_price;
    friend bool operator==(const CardState&, const CardState&) = default;
};

struct LineState {
    std::map<int32_t, CardState> cards;  // by button number
    uint32_t total = 0;
    uint32_t tap = 0;
    friend bool operator==(const LineState&, const LineState&) = default;
};

void PrintTo(const LineState& s, std::ostream* os) {
    *os << "total " << std::bit_cast<float>(s.total) << " tap " << std::bit_cast<float>(s.tap);
    for (const auto& [n, c] : s.cards)
        *os << " | " << n << ": level " << c.level << " damage " << std::bit_cast<float>(c.damage) << " buff "
            << std::bit_cast<float>(c.buff) << " next " << GemDecimal(c.next_price);
}

class MainSceneReturnTest : public MainGameFixture {
  protected:
    std::vector<game::Player*> Panel() {
        return scene().FindFirst<game::ListCharacters>()->gameObject().GetComponents<game::Player>();
    }
    game::Player* Card(bool buff, int nth = 0) {
        for (game::Player* p : Panel())
            if ((dynamic_cast<game::BaffDamageCharacter*>(p) != nullptr) == buff && nth-- == 0) return p;
        return nullptr;
    }
    LineState Look() {
        LineState s;
        for (game::Player* p : Panel())
            s.cards[p->_buttonNumber] = {p->level, std::bit_cast<uint32_t>(p->_DP), std::bit_cast<uint32_t>(p->DPMultiplier),
                                         p->_cost, p->Receipts(10)};
        s.total = std::bit_cast<uint32_t>(game::Player::allCharactersDP);
        s.tap = std::bit_cast<uint32_t>(game::TuchDamageCharacter::DPS);
        return s;
    }
    // A new start over the same folder by a player who only looks, until play is on again.
    LineState Restart() {
        NewProcess();
        PlayStyle watcher;
        watcher.tap_zombies = false;
        watcher.buy = false;
        watcher.drag_every = 0;
        Start(9, watcher);
        EXPECT_TRUE(sim->RunUntil([](const GameReadout&) { return game::LoadScreen::isStartSpawn; }, 60));
        return Look();
    }
};

// Stopping points of one seeded game, each a state the old restore (one buff per character, whatever
// its purchases) got wrong in its own way.
TEST_F(MainSceneReturnTest, ARestoredLineIsExactlyAsStrongAsTheSavedOne) {
    struct Stop {
        const char* what;
        std::function<bool()> reached;
    };
    auto purchases = [](const game::Player* p) { return p ? p->level - 1 : 0; };
    int tapper_at_buff = -1;  // the Tapper's purchases at the last buff
    int buffs_seen = 0;
    const Stop stops[] = {
        {"right after the second buff", [&] { return purchases(Card(true)) >= 2; }},
        {"the buffed Tapper bought again after the buff",
         [&] {
             const int buffs = purchases(Card(true));
             const int tapper = purchases(Panel().front());
             if (buffs != buffs_seen) {
                 buffs_seen = buffs;
                 tapper_at_buff = tapper;
             }
             return buffs >= 3 && tapper > tapper_at_buff;
         }},
        {"the second buff character bought, its buff reaching the whole line",
         [&] { return purchases(Card(true, 1)) >= 2 && purchases(Card(true)) >= 10; }},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        NewProcess();
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        Start(4);
        // A return stands every figure up again: stop where none is down, so the tap damage compares.
        auto standing = [&] {
            for (game::Player* p : Panel())
                if (p->level > 1 && !p->Figure()) return false;
            return true;
        };
        ASSERT_TRUE(sim->RunUntil([&](const GameReadout&) { return stop.reached() && standing(); }, 90 * 60))
            << "not reached in 90 minutes";
        const LineState saved = Look();
        int bought = 0;
        for (const auto& [n, c] : saved.cards) bought += c.level > 1;
        EXPECT_GE(bought, 4) << "several cards";
        sim->Quit();
        EXPECT_EQ(Restart(), saved);
        EXPECT_FALSE(engine::Log::Contains("Damage passed over", engine::LogLevel::Info));
    }
}

// The kept damage belongs to the purchases it was kept with: when it is missing, unreadable or kept for
// other purchases (a save edited with the save tool), the line is what the replayed purchases give,
// never a mix of the two.
TEST_F(MainSceneReturnTest, DamageKeptForOtherPurchasesIsPassedOverWhole) {
    Start(4);
    ASSERT_TRUE(sim->RunUntil([&](const GameReadout&) { return Card(true)->level - 1 >= 2; }, 30 * 60));
    const LineState saved = Look();
    const int32_t buffer = Card(true)->_buttonNumber;
    const int32_t buffs = Card(true)->level - 1;
    sim->Quit();
    const std::filesystem::path file = data_ / game::kLineDamageFileName;
    std::string error;
    const std::optional<game::LineDamage> kept = game::ReadLineDamage(file, error);
    ASSERT_TRUE(kept) << error;
    game::LineDamage other = *kept;
    for (game::CardDamage& card : other.cards)
        if (card.character == buffer) card.purchases += 1;

    std::filesystem::remove(file);
    const LineState replayed = Restart();
    EXPECT_NE(replayed, saved) << "two buffs: the replay alone gives the buff once";
    EXPECT_FALSE(engine::Log::Contains("Damage", engine::LogLevel::Info)) << "a missing file is nothing to say";

    struct Broken {
        const char* what;
        std::string text;
        std::string logged;
    };
    const Broken cases[] = {
        {"unreadable", "holdline damage 1\ntotal nan\n",
         "Damage not read, the line is rebuilt from its purchases: not a damage record"},
        {"kept for other purchases", game::LineDamageText(other),
         "Damage passed over, the line is rebuilt from its purchases: character " + std::to_string(buffer) +
             " was kept with " + std::to_string(buffs + 1) + " purchases, the save has " + std::to_string(buffs)},
    };
    for (const Broken& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_EQ(Restart(), replayed) << c.what;
        EXPECT_TRUE(engine::Log::Contains(c.logged, engine::LogLevel::Info)) << c.what;
    }
    ASSERT_EQ(game::WriteLineDamage(file, *kept), "");
    EXPECT_EQ(Restart(), saved) << "the kept file again";
}

// The events of a restored game: the replayed purchases are no purchases and the cards they open were
// open before, so neither writes a row; a card opened by a purchase after the return does.
TEST_F(MainSceneReturnTest, ARestoreWritesNoEventsForWhatWasBoughtAndOpenBefore) {
    Start(4);
    ASSERT_TRUE(sim->RunUntil([](const GameReadout& r) { return r.characters_bought >= 4; }, 30 * 60));
    std::set<std::string> before;  // "event detail" of the first game's card rows
    for (const GameEvent& e : sim->events())
        if (e.event == EventLog::kUnlocked || e.event == EventLog::kBought) before.insert(e.event + " " + e.detail);
    ASSERT_GE(before.size(), 8u) << "the first game wrote its rows";
    const int open = ReadGame(sim->runner().world()).characters_unlocked;
    sim->Quit();

    NewProcess();
    Start(9);  // a player who goes on buying
    ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return game::LoadScreen::isStartSpawn; }, 60));
    const double play = sim->Now();
    EXPECT_EQ(ReadGame(sim->runner().world()).characters_unlocked, open) << "the restore opened what was open";
    ASSERT_TRUE(sim->RunUntil([&](const GameReadout& r) { return r.characters_unlocked > open; }, 30 * 60));
    sim->Run(1);
    int unlocked = 0;
    for (const GameEvent& e : sim->events()) {
        if (e.event != EventLog::kUnlocked && e.event != EventLog::kBought) continue;
        EXPECT_FALSE(before.contains(e.event + " " + e.detail)) << e.event << " " << e.detail << " at " << e.time_s;
        EXPECT_GT(e.time_s, play) << e.event << " " << e.detail << " behind the loading screen";
        unlocked += e.event == EventLog::kUnlocked;
    }
    EXPECT_EQ(unlocked, 1) << "the one card the return's purchases opened";
}

// A boss level brought back, also one saved after its boss fell: once play is on it opens with a boss
// as a boss level started in play does (not after a spawn interval lost behind the loading screen, nor
// after ordinary zombies drawn first), with its banner and its music.
TEST_F(MainSceneReturnTest, ARestoredBossLevelBringsItsBoss) {
    struct Case {
        int32_t chapter;
        uint32_t seed;  // the seeds draw both boss sets of the chapter group: the boss alone, the boss among zombies
    };
    const Case cases[] = {{1, 1}, {1, 2}, {1, 4}, {1, 5}, {4, 1}, {4, 2}, {4, 3}};
    std::set<int32_t> sets;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " seed " << c.seed);
        NewProcess();
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        game::SaveFileList save;
        save.CharacterNumber = game::MakeIntList({0, 1, 2, 3});
        save.CharacterLevelNumber = game::MakeIntList({20, 10, 8, 5});
        save.Coins = game::MakeIntList({0, 0, 1});
        save.ChapterNumber = c.chapter;
        save.LevelNumber = 5;
        const engine::LocalTime now = engine::WallClock::Now();
        save.oldTime = {now.ticks, now.kind};
        ASSERT_TRUE(game::WriteSaveFileAtomic(data_ / "gamesave.data", save).ok);
        PlayStyle watcher;
        watcher.tap_zombies = false;
        watcher.buy = false;
        watcher.drag_every = 0;
        Start(c.seed, watcher);
        ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return game::LoadScreen::isStartSpawn; }, 60));
        ASSERT_TRUE(game::Levels::BossLevelNumber > 0);
        sets.insert(game::Levels::BossLevelNumber);
        const game::BossMoment* moment = scene().FindFirst<game::BossMoment>();
        sim->Run(0.1);
        EXPECT_EQ(moment->BannerTitle(), game::BossMoment::kStartTitle);
        const game::AudioManager* music = scene().FindFirst<game::StartNextLevel>()->_audioManager.get();
        EXPECT_EQ(sim->runner().audio().Current(music->AudioSource()->voice()), "music/boss_music");
        // The first zombie of the level comes as one of a new level does, a spawner's start delay on.
        EXPECT_TRUE(game::SpawnEnemy2::EnemyOnScene.empty());
        const float delay = scene().FindFirst<game::SpawnEnemy2>()->_startDelay;
        ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return !game::SpawnEnemy2::EnemyOnScene.empty(); },
                                  delay + 0.5));
        const game::MobsCollision* first = game::SpawnEnemy2::EnemyOnScene.front()->GetComponent<game::MobsCollision>();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isBoss) << game::SpawnEnemy2::EnemyOnScene.front()->name();
    }
    EXPECT_GE(sets.size(), 3u) << "both boss sets of a group among the cases";
}

}  // namespace
}  // namespace holdline::autoplay

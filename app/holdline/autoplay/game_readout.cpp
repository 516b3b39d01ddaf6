/*
 * Takes a snapshot of a running game as plain numbers, without changing the game. ReadGame gathers
 * it from the scene's wallet and from the static lists and counters of the game classes, and uses
 * the gem helpers above it for the wallet text, the prices and the pay of a kill. Gem amounts are
 * groups of a thousand, lowest first, so the helpers walk them from the back.
 */
#include "app/holdline/autoplay/game_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/game_object.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/economy/wallet.h"
#include "game/characters/list_characters.h"
#include "game/economy/load_screen.h"
#include "game/characters/player.h"
#include "game/progress/ui_text_level.h"

namespace holdline::autoplay {

std::string GemDecimal(const game::GemAmount& amount) {
    game::GemAmount groups = amount;
    game::GemCarry(groups);
    game::GemTrimTop(groups);
    if (groups.empty()) return "0";
    std::string out = std::to_string(groups.back());
    out.reserve(out.size() + 3 * (groups.size() - 1));
    // Starts below the top group, which is already written without padding. Each lower group takes
    // three digits, or its zeros would be lost: {5, 1} gives "1" and then "005", so "1005".
    for (size_t i = groups.size() - 1; i-- > 0;) {
        char part[16];
        std::snprintf(part, sizeof part, "%03d", std::max(0, groups[i]));
        out.append(part);
    }
    return out;
}

// At a damage total of 2500 there are 25 + 1 = 26 batches and each piece is worth 10 + 2 = 12, so
// 3 pieces a batch pay 26 * 3 * 12 = 936. Above 9900 the batches stay at 101 and only the worth of
// a piece grows.
double KillGems(double damage_total, int pieces) {
    const double batches = std::min(std::ceil(damage_total / 100), 100.0) + 1;
    return batches * pieces * (10 + std::floor(std::trunc(damage_total) / 1000));
}

// Needs no carry first: {1500} and {500, 1} both give 1500. An empty amount gives 0.
double GemValue(const game::GemAmount& amount) {
    double value = 0;
    for (size_t i = amount.size(); i-- > 0;) value = value * 1000 + amount[i];
    return value;
}

namespace {

int CountAlive(const std::vector<engine::ObjectRef>& objects) {
    return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](const engine::ObjectRef& o) {
        return static_cast<bool>(o);
    }));
}

}  // namespace

GameReadout ReadGame(engine::World& world) {
    GameReadout r;
    r.time_s = world.scheduler().time();
    // A scene without a wallet reads as "0" gems.
    const game::Wallet* wallet = world.scene().FindFirst<game::Wallet>();
    r.gems = GemDecimal(wallet ? *wallet->GetCoins() : game::GemAmount{});
    r.damage_total = game::Player::allCharactersDP;
    r.level = game::UiTextLevel::_staticLevelNumber;
    r.chapter = game::UiTextLevel::_staticChapter;
    const auto& bought = *game::ListCharacters::CharacterNumber;
    // The list may name a character more than once, so the set counts each number once.
    r.characters_bought = static_cast<int>(std::set<int32_t>(bought.begin(), bought.end()).size());
    for (int32_t n : *game::ListCharacters::CharacterLevelNumber) r.purchases += std::max(0, n);
    r.characters_unlocked = static_cast<int>(std::count_if(
        game::Player::PlayerCharacters.begin(), game::Player::PlayerCharacters.end(),
        [](const engine::Ref<game::Player>& p) { return static_cast<bool>(p); }));
    r.figures_alive = CountAlive(game::ListCharacters::CharactersObject);
    r.zombies_in_play = CountAlive(game::SpawnEnemy2::EnemyOnScene);
    for (const engine::ObjectRef& zombie : game::SpawnEnemy2::EnemyOnScene)
        if (const engine::GameObject* o = zombie.get())
            if (const auto* health = o->GetComponent<game::MobsCollision>(); health && health->isBoss) ++r.bosses_in_play;
    r.live_objects = world.scene().ObjectCount();
    r.boss_level = game::Levels::BossLevelNumber > 0;
    r.play_started = game::LoadScreen::isStartSpawn;
    for (const engine::Ref<game::Player>& ref : game::Player::PlayerCharacters) {
        const game::Player* p = ref.get();
        // A dead character is passed over unless its isLife flag is set.
        if (!p || (p->isDeath && !p->isLife)) continue;
        const double price = GemValue(p->_cost);
        if (r.cheapest_price == 0 || price < r.cheapest_price) r.cheapest_price = price;
    }
    // Uses the damage total read above, so it has to come after it.
    r.kill_gems = KillGems(r.damage_total, game::SpawnGoldPrefab::kPieces);
    for (const engine::ObjectRef& figure : game::ListCharacters::CharactersObject)
        if (const engine::GameObject* o = figure.get())
            if (const auto* health = o->GetComponent<game::MobsCollision>()) r.line_health += std::max(0.0f, health->HP);
    return r;
}

}  // namespace holdline::autoplay

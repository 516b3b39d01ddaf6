#pragma once
// What the autoplay timeline and the balance tests read of a running game, in one place: the gems,
// the damage total, the level reached, the characters and the crowd on the field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/time/world.h"
#include "game/model/gem_amount.h"

namespace holdline::autoplay {

struct GameReadout {
    double time_s = 0;         // game seconds since the world started
    std::string gems;          // the wallet as a whole decimal number
    double damage_total = 0;   // the characters' damage total
    int level = 0;             // within the chapter
    int chapter = 1;
    int characters_bought = 0;  // distinct characters bought at least once
    int characters_unlocked = 0;
    int purchases = 0;          // purchase levels of every character together
    int figures_alive = 0;
    int zombies_in_play = 0;
    int bosses_in_play = 0;
    size_t live_objects = 0;
    bool boss_level = false;
    bool play_started = false;
    double cheapest_price = 0;  // the cheapest next purchase of a character that can be bought; 0: none
    double kill_gems = 0;       // what a kill of an ordinary zombie pays at this damage total
    double line_health = 0;     // the health of the figures on the field together
};

GameReadout ReadGame(engine::World& world);

// The gems one kill pays at a damage total: min(ceil(D / 100), 100) + 1 batches of `pieces` gold
// pieces, each worth 10 + trunc(D) / 1000 (the balance tests compare it with the prices of the time).
double KillGems(double damage_total, int pieces);

// A gem amount as a real number (precise enough to compare prices with).
double GemValue(const game::GemAmount& amount);

// A gem amount written as a whole decimal number ("0", "1005", "12000000000000000000042").
std::string GemDecimal(const game::GemAmount& amount);

}  // namespace holdline::autoplay

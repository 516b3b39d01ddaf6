#pragma once
// The sound events game code raises; the scene decides which clip each one plays on which manager.
#include <cstdint>

#include "engine/core/fields.h"

namespace game {

enum class AudioEvent : int32_t {
    Start = 0,
    Shoot = 1,
    Death = 2,
    Walk = 3,
    AllWalk = 4,
    NoWay = 5,
    BossPreview = 6,
    BossMusic = 7,
    BackgroundMusic = 8,
    ZombieAttack = 9,
    ZombieWalk = 10,
    BossDefeated = 11,  // the reward moment when a boss falls
};

}  // namespace game

template <>
struct engine::EnumNames<game::AudioEvent> {
    static constexpr const char* const names_array[] = {
        "Start",       "Shoot",     "Death",           "Walk",         "AllWalk",   "NoWay",
        "BossPreview", "BossMusic", "BackgroundMusic", "ZombieAttack", "ZombieWalk", "BossDefeated"};
    static constexpr const char* const* names = names_array;
    static constexpr int count = 12;
};

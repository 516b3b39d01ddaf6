#pragma once
// The autoplay player: plays as a new player would, through the pointer alone, with the same events
// a mouse or a finger makes. About twice a second it looks at the screen and taps one thing: a menu
// button that waits for it (the bonus, the next level), else the cheapest purchase it can pay (at most
// one every second and a half), else
// the zombie nearest the line. Now and then it drags a figure onto another one's place. It is seeded:
// the same seed, game and frame times give the same run.
//
//   AutoplayPlayer player(seed);
//   each frame, before World::Step: player.Act(world, events) and hand `events` to the world
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/time/backend.h"
#include "engine/time/world.h"

namespace holdline::autoplay {

struct PlayStyle {
    double taps_per_second = 2.0;
    bool tap_zombies = true;  // false: a player who no longer taps zombies, only buttons
    bool buy = true;          // tap buy buttons that can be paid
    double buy_until = -1;    // game seconds after which the player buys nothing more; < 0: never
    double buy_every = 1.5;   // game seconds at least between two purchases: a player also fights
    double drag_every = 150;  // game seconds between drags of a figure; 0: never
    double stop_after = -1;   // game seconds after which the player puts the phone down; < 0: never
};

struct PlayerCounts {
    long zombie_taps = 0;
    long buy_taps = 0;
    long menu_taps = 0;  // next level, bonus
    long drags = 0;
};

class AutoplayPlayer {
  public:
    explicit AutoplayPlayer(uint32_t seed, PlayStyle style = {});

    // Adds this frame's pointer events to `out` (in view pixels).
    void Act(engine::World& world, std::vector<engine::InputEvent>& out);

    const PlayerCounts& counts() const { return counts_; }
    // The style can change during a run (a player who stops tapping).
    PlayStyle& style() { return style_; }

  private:
    struct Timed {
        double at;
        engine::InputEvent event;
    };
    void Look(engine::World& world, double now);
    bool TryDrag(engine::World& world, double now);
    void Tap(engine::Vec2 at, double now);
    double Jitter(double spread);  // uniform in [-spread, spread]

    std::mt19937 rng_;
    PlayStyle style_;
    double next_look_ = 0.3;
    double next_drag_ = 0;
    double next_buy_ = 0;
    std::deque<Timed> gesture_;  // the events of the gesture under way, in time order
    PlayerCounts counts_;
};

}  // namespace holdline::autoplay

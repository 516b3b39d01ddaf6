/*
 * Plays the game through pointer events alone, one gesture at a time. Act runs once a frame: it
 * hands out the queued events that are due, and only with an empty queue and a look due does it
 * let Look pick a target and queue a tap or drag. Those events go out from the next call on. All
 * randomness comes from one generator, so adding or reordering a draw changes the rest of a seeded
 * run.
 */
#include "app/holdline/autoplay/autoplay_player.h"

#include <cmath>

#include "app/holdline/autoplay/screen_look.h"

namespace holdline::autoplay {

namespace {

// Menu buttons that wait for the player, in the order a player answers them: the bonus (doubled when
// offered), then the next level before a boss.
constexpr const char* kMenuButtons[] = {"DoubleButton", "CloseButton", "Button_NextLevel"};

engine::InputEvent Pointer(engine::InputEvent::Kind kind, engine::Vec2 at) {
    engine::InputEvent e;
    e.kind = kind;
    e.position = at;
    return e;
}

}  // namespace

AutoplayPlayer::AutoplayPlayer(uint32_t seed, PlayStyle style) : rng_(seed), style_(style) {
    next_drag_ = style_.drag_every;
}

double AutoplayPlayer::Jitter(double spread) {
    return std::uniform_real_distribution<double>(-spread, spread)(rng_);
}

void AutoplayPlayer::Act(engine::World& world, std::vector<engine::InputEvent>& out) {
    const double now = world.scheduler().time();
    while (!gesture_.empty() && gesture_.front().at <= now) {
        out.push_back(gesture_.front().event);
        gesture_.pop_front();
    }
    // A gesture under way is finished first, so no second press starts before the release. The
    // stop check stands after the draining loop for the same reason: a finger already down is
    // still lifted.
    if (!gesture_.empty() || now < next_look_) return;
    if (style_.stop_after >= 0 && now >= style_.stop_after) return;
    Look(world, now);
    // About `taps_per_second`, never like a machine: each pause a quarter longer or shorter.
    const double period = 1.0 / std::max(0.1, style_.taps_per_second);
    // At 2 taps a second the period is 0.5 s, so the next look comes 0.375 to 0.625 s from now.
    next_look_ = now + period * (1.0 + Jitter(0.25));
}

// Returns as soon as one gesture is queued. The buy and drag timers move only when theirs was
// queued; otherwise the next choice gets its turn and the missed one is tried again at the next
// look.
void AutoplayPlayer::Look(engine::World& world, double now) {
    for (const char* name : kMenuButtons) {
        if (const auto at = ShownButton(world, name)) {
            Tap(*at, now);
            ++counts_.menu_taps;
            return;
        }
    }
    if (style_.buy && (style_.buy_until < 0 || now < style_.buy_until) && now >= next_buy_) {
        const std::vector<Offer> offers = Offers(world);
        if (!offers.empty()) {
            Tap(offers.front().at, now);
            ++counts_.buy_taps;
            next_buy_ = now + style_.buy_every;
            return;
        }
    }
    if (style_.drag_every > 0 && now >= next_drag_ && TryDrag(world, now)) {
        next_drag_ = now + style_.drag_every * (1.0 + Jitter(0.2));
        return;
    }
    if (style_.tap_zombies) {
        const std::vector<engine::Vec2> zombies = ZombiesOnScreen(world);
        if (!zombies.empty()) {
            // A finger is not exact: a few pixels either way, still on the zombie.
            Tap({zombies.front().x + static_cast<float>(Jitter(6)), zombies.front().y + static_cast<float>(Jitter(6))},
                now);
            ++counts_.zombie_taps;
        }
    }
}

void AutoplayPlayer::Tap(engine::Vec2 at, double now) {
    gesture_.push_back({now, Pointer(engine::InputEvent::Kind::PointerMove, at)});
    gesture_.push_back({now, Pointer(engine::InputEvent::Kind::PointerDown, at)});
    // A tap lasts a few frames.
    gesture_.push_back({now + 0.06, Pointer(engine::InputEvent::Kind::PointerUp, at)});
}

bool AutoplayPlayer::TryDrag(engine::World& world, double now) {
    const std::vector<engine::Vec2> figures = FiguresOnScreen(world);
    if (figures.size() < 2) return false;
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); };
    const size_t from = pick(figures.size());
    // Draws among the other n - 1 places and steps over `from`, so the two differ. With three
    // figures and from = 1, a draw of 0 stays 0 and a draw of 1 becomes 2.
    size_t to = pick(figures.size() - 1);
    if (to >= from) ++to;
    const engine::Vec2 a = figures[from], b = figures[to];
    gesture_.push_back({now, Pointer(engine::InputEvent::Kind::PointerMove, a)});
    gesture_.push_back({now, Pointer(engine::InputEvent::Kind::PointerDown, a)});
    constexpr int kSteps = 12;  // the finger moves over a third of a second
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        gesture_.push_back({now + 0.03 * i, Pointer(engine::InputEvent::Kind::PointerMove,
                                                    {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t})});
    }
    // The last move reaches the target at 0.36 s and the release follows at 0.41 s.
    gesture_.push_back({now + 0.03 * kSteps + 0.05, Pointer(engine::InputEvent::Kind::PointerUp, b)});
    ++counts_.drags;
    return true;
}

}  // namespace holdline::autoplay

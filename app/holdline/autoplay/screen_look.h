#pragma once
// What the autoplay player sees on the screen, in view pixels: the buttons shown by name, the
// purchases on offer with their prices, the zombies in play and the figures on the field.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/time/world.h"

namespace holdline::autoplay {

// The centre of the first element of that name that is shown and enabled in a shown UI document.
std::optional<engine::Vec2> ShownButton(engine::World& world, std::string_view name);

struct Offer {
    engine::Vec2 at;   // the buy button's centre
    double price = 0;  // in gems; compared, never paid from here
    int character = 0;
};

// The buy buttons of the characters panel that can be tapped now, cheapest first.
std::vector<Offer> Offers(engine::World& world);

// The zombies in play that can still be hit, nearest the line first, at their colliders' centres.
std::vector<engine::Vec2> ZombiesOnScreen(engine::World& world);

// The figures on the field, in placement order, at their positions.
std::vector<engine::Vec2> FiguresOnScreen(engine::World& world);

// A world point in view pixels through the main camera; none without one.
std::optional<engine::Vec2> ToScreen(engine::World& world, engine::Vec3 point);

}  // namespace holdline::autoplay

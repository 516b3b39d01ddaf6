// The autoplay player that stops buying at a set moment of game time (--stop-buying-at): it buys as
// usual before that moment and nothing after it, while it goes on tapping and the wallet fills.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

class StopBuyingTest : public MainGameFixture {};

TEST_F(StopBuyingTest, NoPurchaseAfterTheMomentButTheWalletStillFills) {
    PlayStyle style;
    style.drag_every = 0;
    style.buy_until = 30;
    Start(4, style);
    sim->Run(32);  // a tap on a buy button given just before the moment lands
    const GameReadout at_stop = sim->seconds().back();
    const long buy_taps = sim->player().counts().buy_taps;
    EXPECT_GE(at_stop.purchases, 2) << "the player bought before the moment";
    sim->Run(90);
    const GameReadout later = sim->seconds().back();
    EXPECT_EQ(later.purchases, at_stop.purchases);
    EXPECT_EQ(sim->player().counts().buy_taps, buy_taps);
    EXPECT_GT(sim->player().counts().zombie_taps, 0);
    EXPECT_GT(std::stod(later.gems), std::stod(at_stop.gems));
}

}  // namespace
}  // namespace holdline::autoplay

// The last frame is kept by assigning each new frame's list to the same one.
#include "engine/core/draw_list.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawListCopy, AGrowingListIsCopiedIntoRoomThatGrowsByHalfAgainAndKeepsEveryCommand) {
    engine::DrawList frame, kept;
    frame.clear = engine::Color::FromRgba8(1, 2, 3);
    int grew = 0;
    for (int n = 1000; n < 1400; ++n) {
        frame.commands.resize(static_cast<size_t>(n));
        frame.commands.back().dst.x = static_cast<float>(n);
        frame.AddText("gems", 20, 0);
        const size_t before = kept.commands.capacity();
        kept = frame;
        if (kept.commands.capacity() != before) ++grew;
        ASSERT_EQ(kept.commands.size(), frame.commands.size());
        EXPECT_EQ(kept.commands.back().dst.x, frame.commands.back().dst.x);
        EXPECT_EQ(kept.texts.size(), frame.texts.size());
    }
    EXPECT_EQ(kept.clear.r, frame.clear.r);
    // To each new size would be 400 new blocks.
    EXPECT_LE(grew, 2);
}

}  // namespace

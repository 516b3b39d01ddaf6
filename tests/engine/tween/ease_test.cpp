/*
 * Samples each listed easing curve at its ends, at two points between them and outside its range,
 * and compares the results with known values.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {
using engine::Ease;

// Expected values at 0.25 and 0.5. For OutQuad at a quarter, 1 - 0.75 * 0.75 = 0.4375.
struct Curve {
    Ease ease;
    float at_quarter;
    float at_half;
};

TEST(Ease, EveryCurveRunsFromZeroToOneThroughItsShape) {
    const Curve curves[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0), 0);
        EXPECT_NEAR(engine::Evaluate(c.ease, 1), 1, 1e-6);
        // The quarter point tells apart curves that share 0.5 at the middle, such as Linear and
        // InOutQuad.
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.25f), c.at_quarter, 1e-5);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.at_half, 1e-5);
        // Time outside the tween's span holds the ends.
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, -1), 0);
        EXPECT_NEAR(engine::Evaluate(c.ease, 2), 1, 1e-6);
    }
}

}  // namespace

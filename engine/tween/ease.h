#pragma once
// Easing curves: map the share of a tween's time that has passed (0..1) to the share of the way done.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine
};

// t is clamped to 0..1; every curve starts at 0 and ends at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine

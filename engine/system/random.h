#pragma once
// The one process-wide random generator. The game never seeds it; tests do.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // Uniform integer in [min, max); min itself when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    // Uniform real in [min, max], both bounds included.
    static float Range(float min, float max);
    // Uniform real in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }

    static void Seed(uint32_t seed);
    static std::mt19937& Generator();
    // Back to an unseeded, nondeterministic start (used between tests and at process start).
    static void ResetForTests();
};

}  // namespace engine

#include "engine/system/random.h"

namespace engine {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // 64-bit span: max - min can exceed the int32 range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    std::uniform_int_distribution<uint64_t> dist(0, span - 1);
    return static_cast<int32_t>(min + static_cast<int64_t>(dist(Gen())));
}

float Random::Range(float min, float max) {
    // Divide by 2^32 - 1 so that both ends can come up.
    const double u = static_cast<double>(Gen()()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

void Random::Seed(uint32_t seed) { Gen().seed(seed); }
std::mt19937& Random::Generator() { return Gen(); }
void Random::ResetForTests() { Gen().seed(std::random_device{}()); }

}  // namespace engine

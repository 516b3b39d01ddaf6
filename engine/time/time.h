#pragma once
// A world's clock as components read it: `time().deltaTime()` inside a component, `world.time()`
// elsewhere. A clock of no world reads zero.
#include <cstdint>

namespace engine {

class World;

class Time {
public:
    explicit Time(const World* world) : world_(world) {}

    // This frame's game seconds; 0.02 inside fixed steps.
    float deltaTime() const;
    static float fixedDeltaTime();
    // Game seconds since start.
    double time() const;
    double realtimeSinceStartup() const;
    uint64_t frameCount() const;

private:
    const World* world_;
};

}  // namespace engine

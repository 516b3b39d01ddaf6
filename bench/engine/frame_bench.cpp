// The cost of one frame with many live objects, each with a sprite, a box collider, a component
// updated every frame, a running tween and a routine waiting on game time. The figure to watch is the
// time per frame at 10,000 objects (the goal: under 2 ms on one core) and how it grows with the count
// (it should be linear: no pair or pointer test may compare every collider with every other).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backend/headless/headless_runner.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/setup/engine_setup.h"
#include "engine/time/routine.h"
#include "engine/time/world.h"
#include "engine/tween/tween.h"

namespace {
using namespace engine;

struct Walker : Component {
    float walked = 0;
    int beats = 0;
    void Start() override { StartRoutine(Beat()); }
    void Update() override { walked += time().deltaTime(); }
    Routine Beat() {
        for (;;) {
            co_await WaitSeconds{0.75f};
            ++beats;
        }
    }
};

struct Field {
    std::unique_ptr<HeadlessRunner> run;

    // `full`: every part of a live zombie; else only its box collider, to see what contacts cost.
    explicit Field(int count, bool full = true) {
        ResetEngineState();
        RegisterEngineTypes();
        run = std::make_unique<HeadlessRunner>();
        AddStandardSystems(run->world());
        Scene& scene = run->scene();
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        // A field of zombies 100 wide, 1.5 units apart; every fifth touches its right neighbour, and
        // each creeps a little to the right over a long tween.
        for (int i = 0; i < count; ++i) {
            GameObject& o = scene.CreateObject("zombie");
            const float x = float(i % 100) * 1.5f, y = float(i / 100) * 1.5f;
            o.SetPosition({x, y, 0});
            auto& box = o.AddComponent<BoxCollider2D>();
            box.isTrigger = i % 2 == 0;
            box.size = i % 5 == 0 ? Vec2{2.2f, 1} : Vec2{1, 1};
            if (!full) continue;
            auto& sprite = o.AddComponent<SpriteRenderer>();
            sprite.sprite = "zombie/walk_0";
            sprite.sortingOrder = i % 7;
            o.AddComponent<Walker>();
            Tween::MoveTo(o.ref(), {x + 0.5f, y, 0}, 1e5f);
        }
        run->Frames(3);  // starts, first routines, first contacts
    }
};

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    for (auto _ : state) field.run->Frame();
    state.SetComplexityN(count);
    state.counters["contacts"] = double(field.run->world().GetSystem<PhysicsSystem>()->ContactCount());
}
BENCHMARK(BM_Frame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// One fixed step's contact search alone, over colliders that sit still.
void BM_ContactStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field field(count, false);
    World& world = field.run->world();
    auto* physics = world.GetSystem<PhysicsSystem>();
    for (auto _ : state) physics->AfterFixedStep(world);
    state.SetComplexityN(count);
}
BENCHMARK(BM_ContactStep)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// A frame with the pointer held down on empty ground: the pointer is tested against every collider.
void BM_FrameWithPointerHeld(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    field.run->PointerDown({5, 5});
    for (auto _ : state) field.run->Frame();
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrameWithPointerHeld)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

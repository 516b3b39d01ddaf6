#pragma once
// The world: one scene, its scheduler, input and systems, driven frame by frame over a backend. A world
// keeps everything it runs to itself (its systems own the tweens, cameras' drawing and colliders), so
// two worlds may live side by side; nothing is reached through a process-wide "current" world.
//
// The frame, in this order (World::Step is the one place that runs it):
//   1. input and pointer events: each pointer event goes to the systems by rising PointerOrder (the
//      UI first, then physics) until one takes it; focus changes reach every component (OnFocus), and
//      losing focus writes changed preferences
//   2. held pointer: systems hear it once per frame while a button is down
//   3. Start of components that became active since the last frame
//   4. fixed steps of 0.02 s of game time from an accumulator, at most kMaxFixedSteps a frame:
//      FixedUpdate of every component, then each system's AfterFixedStep (trigger contacts)
//   5. Start of components created during the fixed steps
//   6. Update of every component
//   7. routines waiting for a frame or for game seconds, then timers that are due
//   8. systems animate: tweens, sprite animation, UI transitions
//   9. LateUpdate of every component
//  10. continuations of real-millisecond waits that are due, then work posted to the main thread
//      from other threads (MainThread::Post)
//  11. end-of-frame destruction, then each system's EndFrame
//  12. drawing: each system adds to the draw list, the backend presents it. A frame that would show a
//      picture still on its way (Content::Awaited: the web build's later package) is not presented:
//      the world holds that frame, and until the picture is here no game time passes, only focus
//      changes, quitting and pointer releases are handled, and the screen keeps the last picture.
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/core/draw_list.h"
#include "engine/time/backend.h"
#include "engine/time/scheduler.h"
#include "engine/time/system.h"

namespace engine {

class AudioDevice;
class World;

// A world's clock as components read it: `time().deltaTime()` inside a component, `world.time()`
// elsewhere. A clock of no world reads zero.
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

class World {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr int kMaxFixedSteps = 10;
    static constexpr double kMaxDeltaTime = 0.2;  // a slower frame counts as this long in game time

    explicit World(Backend& backend);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return *scheduler_; }
    // The scheduler, or null while the world is being taken down (routines are gone first).
    Scheduler* runningScheduler() { return scheduler_.get(); }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Time time() const { return Time(this); }
    Backend& backend() { return backend_; }
    AudioDevice& audio();

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        ForgetSystemAnswers();
        SortSystems();
        return ref;
    }
    // The first system that is a T, or null. Answers are remembered until a system is added: tweens
    // and others look theirs up many times a frame.
    template <class T>
    T* GetSystem() const {
        const void* key = &kSystemKey<T>;
        for (const auto& [k, system] : system_cache_)
            if (k == key) {
                assert(system == FindSystem<T>() && "a remembered system answer outlived a change of systems");
                return static_cast<T*>(system);
            }
        T* found = FindSystem<T>();
        system_cache_.emplace_back(key, found);
        return found;
    }

    void Step();  // one frame

    double deltaTime() const { return in_fixed_step_ ? kFixedStep : delta_time_; }
    bool InFixedStep() const { return in_fixed_step_; }
    int FixedStepsLastFrame() const { return fixed_steps_last_frame_; }
    uint64_t FixedStepCount() const { return fixed_step_count_; }
    Vec2 ScreenSize() const { return backend_.ScreenSize(); }
    float PointsPerViewPixel() const { return backend_.PointsPerViewPixel(); }
    Insets SafeArea() const { return backend_.SafeArea(); }
    const DrawList& LastDrawList() const { return draw_list_; }
    bool QuitRequested() const { return quit_requested_; }
    bool HasFocus() const { return has_focus_; }
    // The last frame waits for a picture still on its way (see 12. above).
    bool Held() const { return held_; }

private:
    template <class T>
    T* FindSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void SortSystems();
    // Drops every remembered answer: the systems changed, or this world is going.
    void ForgetSystemAnswers() { system_cache_.clear(); }
    void HandleEvent(const InputEvent& e);
    void RoutePointer(PointerPhase phase, Vec2 position, int button);
    PointerEvent MakePointerEvent(Vec2 position, int button);
    bool ShowsAwaitedPicture();
    void HoldFrame();

    Backend& backend_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scheduler> scheduler_;
    Input input_;
    template <class T>
    static constexpr char kSystemKey = 0;  // one address per system type
    std::vector<std::unique_ptr<System>> systems_;   // in the order added
    mutable std::vector<std::pair<const void*, void*>> system_cache_;  // (key of T, the T or null)
    std::vector<System*> pointer_order_, draw_order_;
    DrawList draw_list_;
    std::vector<InputEvent> events_;
    double start_real_ = 0, last_real_ = 0, accumulator_ = 0, delta_time_ = 0;
    bool in_fixed_step_ = false;
    int fixed_steps_last_frame_ = 0;
    uint64_t fixed_step_count_ = 0;
    bool quit_requested_ = false;
    bool has_focus_ = true;
    bool held_ = false;
    // Sprite ids against whether their picture is on its way, as of Content::Arrivals() == awaited_at_.
    std::unordered_map<const std::string*, bool> awaited_sprites_;
    uint32_t awaited_at_ = 0;
    friend class Time;
    Vec2 last_pointer_;
};

// --- inline: components read the clock every frame ---

inline float Time::deltaTime() const { return world_ ? static_cast<float>(world_->deltaTime()) : 0.0f; }
inline float Time::fixedDeltaTime() { return static_cast<float>(World::kFixedStep); }
inline double Time::time() const { return world_ ? world_->scheduler_->time() : 0.0; }
inline Time Component::time() const { return Time(scene_ ? scene_->world() : nullptr); }

}  // namespace engine

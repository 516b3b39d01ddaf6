// Any animation table: refused with a reason when it is unusable, else every state of it plays on an
// animator at ordinary and absurd speeds for a few frames; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/animation_controller.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/content.h"
#include "fuzz/support/fuzz_world.h"

namespace {
// A content folder of its own: the table under test and two images its frames may name.
const std::filesystem::path& ContentFolder() {
    static const std::filesystem::path folder = [] {
        const auto f = fuzz_support::PrivateFolder("animation");
        fuzz_support::WriteFile(f / "assets/sprites/walk_0.png", fuzz_support::PngHeader(32, 32));
        fuzz_support::WriteFile(f / "assets/sprites/walk_1.png", fuzz_support::PngHeader(16, 48));
        return f;
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpProcess();
    fuzz_support::ResetForInput();
    engine::Content::SetDir(ContentFolder());
    fuzz_support::WriteFile(ContentFolder() / "animations/fuzz.json",
                            std::string(reinterpret_cast<const char*>(data), size));
    engine::AnimationController::ResetCacheForTests();

    engine::HeadlessRunner run;
    engine::AddStandardSystems(run.world());
    engine::GameObject& object = run.scene().CreateObject("Animated");
    object.AddComponent<engine::SpriteRenderer>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.controller = "fuzz";
    run.Frames(2);

    std::vector<std::string> states;
    if (const auto table = engine::AnimationController::Load("fuzz"))
        for (const auto& [name, state] : table->layers.front().states)
            if (states.size() < 8) states.push_back(name);
    const float speeds[] = {1, 0.5f, 7, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                            -1};
    for (const std::string& state : states) {
        animator.HasState(state, 1);
        for (float speed : speeds) {
            animator.speed = speed;
            animator.Play(state);
            run.Frame();
            run.Frame(0.75);
            animator.normalizedTime();
        }
    }
    return 0;
}

// Any sprites.json: read with bad entries warned about and left at their defaults, then sprites it
// describes are drawn plain, flipped and sliced at several sizes; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/asset_catalog.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/content.h"
#include "fuzz/support/fuzz_world.h"

namespace {
// Each id is a path under assets/sprites without its extension, and ContentFolder() writes a
// picture for every one of them. An id added here needs its picture there too.
constexpr const char* kIds[] = {"ui/button", "ui/panel", "zombie/walk_0", "tiny"};

// Built on the first call and then reused, because PrivateFolder empties the folder and lists it
// again each time it is called. Later inputs replace only sprites.json beside the same pictures.
const std::filesystem::path& ContentFolder() {
    static const std::filesystem::path folder = [] {
        const auto f = fuzz_support::PrivateFolder("sprites");
        fuzz_support::WriteFile(f / "assets/sprites/ui/button.png", fuzz_support::PngHeader(96, 32));
        fuzz_support::WriteFile(f / "assets/sprites/ui/panel.png", fuzz_support::PngHeader(64, 64));
        fuzz_support::WriteFile(f / "assets/sprites/zombie/walk_0.png", fuzz_support::PngHeader(120, 110));
        fuzz_support::WriteFile(f / "assets/sprites/tiny.png", fuzz_support::PngHeader(1, 1));
        return f;
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpProcess();
    fuzz_support::ResetForInput();
    engine::Content::SetDir(ContentFolder());
    fuzz_support::WriteFile(ContentFolder() / "assets/sprites/sprites.json",
                            std::string(reinterpret_cast<const char*>(data), size));
    // Reset after the new sprites.json is in place and before any sprite is made, so that entries
    // read for the previous input do not answer for this one.
    engine::AssetCatalog::ResetForTests();

    engine::HeadlessRunner run;
    engine::AddStandardSystems(run.world());
    engine::GameObject& camera = run.scene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    int n = 0;
    for (const char* id : kIds) {
        for (const engine::Vec2 size : {engine::Vec2{}, engine::Vec2{3, 1}, engine::Vec2{0.01f, 40}}) {
            engine::GameObject& o = run.scene().CreateObject(id);
            // Spreads the 4 × 3 = 12 sprites over a grid five wide: n = 7 gives x = 0 and y = -1.
            o.SetLocalPosition({static_cast<float>(n % 5) - 2, static_cast<float>(n / 5) - 2, 0});
            auto& sprite = o.AddComponent<engine::SpriteRenderer>();
            sprite.sprite = id;
            sprite.size = size;
            // With three sizes for each id, the odd values of n alternate: the first id is flipped
            // at its second size, the next id at its first and third.
            sprite.flipX = n % 2 == 1;
            sprite.drawMode = n % 3 == 0 ? engine::SpriteDrawMode::Sliced : engine::SpriteDrawMode::Simple;
            // The result is dropped on purpose: the call runs the size calculation directly,
            // before any frame is drawn.
            sprite.DrawnSize();
            ++n;
        }
    }
    run.Frames(2);
    return 0;
}

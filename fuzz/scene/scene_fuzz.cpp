// Any scene or prefab file: the loader builds it or says what is wrong, never crashes, hangs or leaks,
// and whatever it builds plays a few frames of taps and drags. A prefab file (one object) is loaded as
// a scene holding it.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/setup/engine_setup.h"
#include "fuzz/support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpProcess();
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return 0;
    if (doc.is_object() && !doc.contains("templates") && !doc.contains("objects"))
        doc = {{"objects", nlohmann::json::array({std::move(doc)})}};
    fuzz_support::ResetForInput();
    engine::HeadlessRunner run;
    engine::AddStandardSystems(run.world());
    const engine::SceneLoadResult loaded = engine::SceneLoader::LoadJson(run.scene(), doc);
    if (loaded.ok) fuzz_support::PlayALittle(run);
    return 0;
}

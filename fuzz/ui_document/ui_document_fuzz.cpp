// Any UI document: it is built (templates from the project's content) or refused with an error, then
// laid out, drawn and tapped for a few frames; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/setup/engine_setup.h"
#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "fuzz/support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpProcess();
    fuzz_support::ResetForInput();
    const auto asset =
        engine::ui::UIAsset::FromString(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    if (!asset) return 0;
    engine::HeadlessRunner run;
    engine::AddStandardSystems(run.world());
    engine::GameObject& object = run.scene().CreateObject("UI");
    object.AddComponent<engine::ui::UIDocument>().LoadAsset(*asset);
    fuzz_support::PlayALittle(run);
    return 0;
}

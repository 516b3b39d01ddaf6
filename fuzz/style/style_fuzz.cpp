// Any style sheet text: parsed with its problems reported, applied to elements of every kind (as a
// document's sheet and as an inline style), then laid out and drawn; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/setup/engine_setup.h"
#include "engine/ui/style.h"
#include "engine/ui/style_sheet.h"
#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "fuzz/support/fuzz_world.h"

namespace {
// Elements the rules may match: types, classes and names the game's documents use.
constexpr const char* kBody =
    "<VisualElement name=\"HUD\" class=\"panel marker\"><Label name=\"Text_EnemyKill\" text=\"0/1\" "
    "class=\"marker\"/><Button name=\"Button_NextLevel\" text=\"Next\" class=\"buy\"/>"
    "<HudElement.HealthBar name=\"HPBar\" width=\"120\" height=\"14\"/><VisualElement class=\"bar\">"
    "<Label text=\"a longer text that has to wrap somewhere\"/></VisualElement></VisualElement>";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpProcess();
    fuzz_support::ResetForInput();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::ui::StyleSheet sheet;
    std::string problems;
    sheet.Parse(text, problems);
    engine::ui::VisualElement element;
    element.SetTypeName("Label");
    element.name = "Text_Level_1";
    element.AddToClassList("marker");
    sheet.ApplyTo(element);
    engine::ui::ApplyDeclarations(text, element.style(), &problems);

    // The same text as a document's sheet, in a tree that is laid out and drawn.
    if (text.find("]]>") != std::string_view::npos) return 0;
    const std::string xml = "<UI><Style><![CDATA[" + std::string(text) + "]]></Style>" + kBody + "</UI>";
    const auto asset = engine::ui::UIAsset::FromString(xml, "fuzz-style.xml");
    if (!asset) return 0;
    engine::HeadlessRunner run;
    engine::AddStandardSystems(run.world());
    run.scene().CreateObject("UI").AddComponent<engine::ui::UIDocument>().LoadAsset(*asset);
    run.Frames(2);
    run.Click({640, 360});
    run.Frame(0.5);
    return 0;
}

/*
 * Registers the demo components under the names scenes use for them. This has to happen before a
 * demo scene is loaded.
 */
#include "app/holdline/demo/register_demo_types.h"

#include "app/holdline/demo/animation_gallery.h"
#include "app/holdline/demo/demo_advance_ticker.h"
#include "app/holdline/demo/demo_characters_start.h"
#include "app/holdline/demo/demo_combat_start.h"
#include "app/holdline/demo/demo_figure.h"
#include "app/holdline/demo/ui_gallery.h"
#include "app/holdline/game_types.h"
#include "engine/core/type_registry.h"

namespace holdline::demo {

void RegisterDemoTypes() {
    engine::TypeRegistry::Register<AnimationGallery>("AnimationGallery");
    engine::TypeRegistry::Register<DemoAdvanceTicker>("DemoAdvanceTicker");
    // The ticker's Start passes "Advance" to InvokeRepeating as a string, so the method is
    // registered under exactly that name.
    engine::TypeRegistry::Method<DemoAdvanceTicker>("Advance", &DemoAdvanceTicker::Advance);
    engine::TypeRegistry::Register<DemoCharactersStart>("DemoCharactersStart");
    engine::TypeRegistry::Register<DemoCombatStart>("DemoCombatStart");
    engine::TypeRegistry::Register<DemoFigure>("DemoFigure");
    engine::TypeRegistry::Register<UIGallery>("UIGallery");
}

// Game types go first and demo types second, the same order main uses.
void RegisterEveryType() {
    RegisterGameSceneTypes();
    RegisterDemoTypes();
}

}  // namespace holdline::demo

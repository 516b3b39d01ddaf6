#include "engine/setup/engine_setup.h"

#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/system/content.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/time/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_system.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<BoxCollider2D>("BoxCollider2D");
    TypeRegistry::Register<ui::UIDocument>("UIDocument");
}

void AddStandardSystems(World& world) {
    (void)world;
    world.AddSystem<PhysicsSystem>();
    world.AddSystem<TweenSystem>();
    world.AddSystem<ui::UISystem>();
}

void ResetEngineState() {
    Log::ResetForTests();
    Random::ResetForTests();
    Content::ResetForTests();
    ui::UIAsset::ResetForTests();
}

}  // namespace engine

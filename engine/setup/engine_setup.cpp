/*
 * Registers the component types scene files can name, fills a world with its standard systems, and
 * returns engine-wide statics to their starting values. The three functions do not call one
 * another. Only the last two depend on the order of their lines: systems get their hook order from
 * it, and the reset must end background work before emptying the queue it feeds.
 */
#include "engine/setup/engine_setup.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_layer_settings.h"
#include "engine/physics/physics_system.h"
#include "engine/render/animation_controller.h"
#include "engine/render/animator.h"
#include "engine/render/animator_system.h"
#include "engine/render/asset_catalog.h"
#include "engine/render/camera.h"
#include "engine/render/slider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_system.h"
#include "engine/system/analytics.h"
#include "engine/system/content.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/main_thread.h"
#include "engine/system/preferences.h"
#include "engine/system/random.h"
#include "engine/system/wall_clock.h"
#include "engine/time/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_system.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<SpriteRenderer>("SpriteRenderer");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<BoxCollider2D>("BoxCollider2D");
    TypeRegistry::Register<PhysicsLayerSettings>("PhysicsLayerSettings");
    TypeRegistry::Register<ui::UIDocument>("UIDocument");
}

void AddStandardSystems(World& world) {
    world.AddSystem<PhysicsSystem>();
    world.AddSystem<TweenSystem>(world);
    world.AddSystem<AnimatorSystem>();
    // The reference is kept because SpriteOverUiSystem is built on it, so this system has to be
    // added first.
    SpriteSystem& sprites = world.AddSystem<SpriteSystem>();
    world.AddSystem<ui::UISystem>();
    world.AddSystem<SpriteOverUiSystem>(sprites);
}

void ResetEngineState() {
    Log::ResetForTests();
    Random::ResetForTests();
    // Drops the override folder and moves the generation on only if the resulting folder differs.
    // A reset onto the same folder marks nothing stale, so cached content needs its own resets.
    Content::ResetForTests();
    AssetCatalog::ResetForTests();
    AnimationController::ResetCacheForTests();
    ui::UIAsset::ResetForTests();
    Analytics::ResetForTests();  // joins its workers before the queue they post to is emptied
    MainThread::ResetForTests();
    Preferences::ResetForTests();
    DataFolder::ResetForTests();
    WallClock::ResetForTests();
}

}  // namespace engine

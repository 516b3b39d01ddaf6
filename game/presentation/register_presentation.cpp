/*
 * Fills two registries with this folder's types, so that they can be found by the names written in
 * data. Components go into TypeRegistry, one of them with a method as well, and UI elements go
 * into ElementRegistry with a factory each. The strings are the link to scenes and documents:
 * renaming a class here is harmless to them, while changing its string is not.
 */
#include "game/presentation/register_presentation.h"

#include <memory>

#include "engine/core/type_registry.h"
#include "engine/ui/element_factory.h"
#include "game/presentation/ads_initializer.h"
#include "game/presentation/analytics_empty_start.h"
#include "game/presentation/analytics_inicializade.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/audio_test.h"
#include "game/presentation/backgraund_boss_animation.h"
#include "game/presentation/button_that_can_be_disabled.h"
#include "game/presentation/cover_view_width.h"
#include "game/presentation/first_purchase_hint.h"
#include "game/presentation/health_bar.h"
#include "game/presentation/keep_line_in_view.h"
#include "game/presentation/sound_switches.h"
#include "game/presentation/mover_background.h"
#include "game/presentation/repeat_background.h"
#include "game/presentation/rewarded_ads_button.h"
#include "game/presentation/loading_scenery.h"
#include "game/presentation/scenery_sets.h"

namespace game {

void RegisterPresentationTypes() {
    engine::TypeRegistry::Register<AudioManager>("AudioManager");
    engine::TypeRegistry::Register<Test>("Test");
    engine::TypeRegistry::Register<SoundSwitches>("SoundSwitches");
    engine::TypeRegistry::Register<CoverViewWidth>("CoverViewWidth");
    engine::TypeRegistry::Register<FirstPurchaseHint>("FirstPurchaseHint");
    engine::TypeRegistry::Register<KeepLineInView>("KeepLineInView");
    // Inside this namespace the plain name means the component, not the shared::RepeatBackground
    // it derives from.
    engine::TypeRegistry::Register<RepeatBackground>("RepeatBackground");
    engine::TypeRegistry::Method<RepeatBackground>("StopMove", &RepeatBackground::StopMove);
    engine::TypeRegistry::Register<MoverBackground>("MoverBackground");
    engine::TypeRegistry::Register<BackgraundBossAnimation>("BackgraundBossAnimation");
    engine::TypeRegistry::Register<ScenerySets>("ScenerySets");
    // A LoadingScenery does nothing without a reference to a ScenerySets that holds sets, so a
    // scene using this name needs the one above too.
    engine::TypeRegistry::Register<LoadingScenery>("LoadingScenery");
    engine::TypeRegistry::Register<AnalyticsInicializade>("AnalyticsInicializade");
    engine::TypeRegistry::Register<AnalyticsEmptyStart>("AnalyticsEmptyStart");
    engine::TypeRegistry::Register<AdsInitializer>("AdsInitializer");
    engine::TypeRegistry::Register<RewardedAdsButton>("RewardedAdsButton");

    // Documents must write the full kTypeName, "HudElement.HealthBar", as the tag. The registry is
    // handed ownership of the factory.
    engine::ui::ElementRegistry::Register(HudElement::HealthBar::kTypeName,
                                          std::make_unique<HudElement::HealthBar::Factory>());
    engine::ui::ElementRegistry::Register(ButtonThatCanBeDisabled::kTypeName,
                                          std::make_unique<ButtonThatCanBeDisabled::Factory>());
}

}  // namespace game

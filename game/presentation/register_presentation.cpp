#include "game/presentation/register_presentation.h"

#include <memory>

#include "engine/core/type_registry.h"
#include "engine/ui/element_factory.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/audio_test.h"
#include "game/presentation/button_that_can_be_disabled.h"
#include "game/presentation/health_bar.h"

namespace game {

void RegisterPresentationTypes() {
    engine::TypeRegistry::Register<AudioManager>("AudioManager");
    engine::TypeRegistry::Register<Test>("Test");

    engine::ui::ElementRegistry::Register(HudElement::HealthBar::kTypeName,
                                          std::make_unique<HudElement::HealthBar::Factory>());
    engine::ui::ElementRegistry::Register(ButtonThatCanBeDisabled::kTypeName,
                                          std::make_unique<ButtonThatCanBeDisabled::Factory>());
}

}  // namespace game

/*
 * Registers the two custom UI elements without the scene components, for callers that load
 * documents alone. Each tag comes from its class's `kTypeName`, and the registry is handed
 * ownership of each factory.
 */
#include "game/presentation/register_presentation_elements.h"

#include <memory>

#include "engine/ui/element_factory.h"
#include "game/presentation/button_that_can_be_disabled.h"
#include "game/presentation/health_bar.h"

namespace game {

void RegisterPresentationElements() {
    engine::ui::ElementRegistry::Register(HudElement::HealthBar::kTypeName,
                                          std::make_unique<HudElement::HealthBar::Factory>());
    engine::ui::ElementRegistry::Register(ButtonThatCanBeDisabled::kTypeName,
                                          std::make_unique<ButtonThatCanBeDisabled::Factory>());
}

}  // namespace game

#pragma once
// Sits beside the scene's ad mediation client; it has no behaviour of its own.
#include "engine/core/component.h"

namespace game {

class AdsInitializer : public engine::Component {};

}  // namespace game

#pragma once
// The scene's second analytics component: an older start-up that nothing needs any more. Its start-up
// does nothing.
#include "engine/core/component.h"

namespace game {

class AnalyticsEmptyStart : public engine::Component {
  public:
    void Start() override {}
};

}  // namespace game

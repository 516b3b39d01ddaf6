#pragma once
// On a child of every gold piece: the piece is removed when it reaches the target by the gem counter.
#include "engine/core/component.h"

namespace game {

class DestroyGoldObject : public engine::Component {
  public:
    void OnTriggerEnter(const engine::TriggerContact& contact) override;
};

}  // namespace game

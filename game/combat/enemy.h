#pragma once
// An earlier zombie: its click component, through which others damage the shared health.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class ClickOnEnemy;

class Enemy : public engine::Component {
  public:
    // Lowers the shared health by the click component's damage.
    void Damaging();

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<ClickOnEnemy> _clickOnEnemy;
};

}  // namespace game

#pragma once
// Part of every zombie template: a settable range flag and the zombie's tap component.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/click_on_enemy2.h"

namespace game {

class Enemy2 : public engine::Component {
  public:
    void Fields(engine::FieldVisitor& v) override {
        v.Field("IsRange", IsRange);
        v.Field("_clickOnEnemy", _clickOnEnemy);
    }

    bool IsRange = false;
    engine::Ref<ClickOnEnemy2> _clickOnEnemy;
};

}  // namespace game

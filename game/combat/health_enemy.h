#pragma once
// The earlier zombies' one shared health value: every click component lowers it, and when it is gone
// every earlier zombie leaves the field.
#include <string>

#include "engine/core/component.h"

namespace game {

class HealthEnemy : public engine::Component {
  public:
    void Fields(engine::FieldVisitor& v) override { v.Field("_hpEnemy", _hpEnemy); }

    // The value as the log lines write it: the shortest text that reads back as the same float.
    static std::string Text(float value);

    float _hpEnemy = 0;
};

}  // namespace game

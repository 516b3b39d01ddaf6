#pragma once
// The scene's pointer pick of gold: a press on a piece plays its pickup animation.
#include "engine/core/component.h"

namespace game {

class GoldPicking : public engine::Component {
  public:
    // Bound to presses when pickOnPress is set; the scene may bind it otherwise.
    void Update() override;
    void TackingGold();

    void Fields(engine::FieldVisitor& v) override { v.Field("pickOnPress", pickOnPress); }

    bool pickOnPress = true;
};

}  // namespace game

#pragma once
// On an effect object: removes it, when its animation's end event calls DestroyingPrefab.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

class DestroyExplosion : public engine::Component {
  public:
    void DestroyingPrefab() { gameObject().scene().Destroy(gameObject().ref()); }
};

}  // namespace game

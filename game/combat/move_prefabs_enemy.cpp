#include "game/combat/move_prefabs_enemy.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/world.h"
#include "engine/tween/tween.h"
#include "game/state/game_state.h"

namespace game {

void MovePrefabsEnemy::MovedPrefabs() {
    const auto& figures = shared::ListCharacters::CharactersObject;
    engine::GameObject& self = gameObject();
    if (figures.empty()) {
        engine::Tween::KillAll(self.ref());  // stopped where it is, not finished
        engine::Vec3 p = self.position();
        p.x -= speed * time().deltaTime();
        self.SetPosition(p);
        return;
    }
    if (figures.front() && !isMove) StartRoutine(Move());
}

engine::Routine MovePrefabsEnemy::Move() {
    isMove = true;
    engine::GameObject& self = gameObject();
    if (const engine::GameObject* figure = shared::ListCharacters::CharactersObject.front().get()) {
        // Two world units a second on either side: a zombie left of the figure walks back to it.
        const float seconds = std::abs(self.position().x - figure->position().x) * kSecondsPerUnit;
        engine::Tween::MoveTo(self.ref(), figure->position(), seconds);
    }
    co_await engine::WaitSeconds{kRetargetSeconds};
    isMove = false;
}

}  // namespace game

/*
 * Shifts the object left by speed times frame time: at speed 1, a frame of 0.02 s moves it 0.02.
 */
#include "game/presentation/mover_background.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/time/world.h"
#include "game/presentation/repeat_background.h"

namespace game {

void MoverBackground::Update() {
    // Uses the key state read in the previous frame; the next line reads it for the following one.
    _speed = _IsStop ? 0 : _speedBackground;
    _IsStop = input().GetKey(engine::Key::Space);
    if (!RepeatBackground::isMove) return;
    engine::GameObject& self = gameObject();
    engine::Vec3 p = self.localPosition();
    p.x -= _speed * time().deltaTime();
    self.SetLocalPosition(p);
}

}  // namespace game

#pragma once
// One shot of a character on one zombie: the damage (a third of it while the zombie has just risen),
// the shot effect copied onto the zombie, the figure's shooting animation and the "some character
// fired" flag.
#include "engine/core/ref.h"

namespace game {

class Player;

void HitZombie(Player& shooter, engine::GameObject& zombie, engine::ObjectRef damageAnimation);

}  // namespace game

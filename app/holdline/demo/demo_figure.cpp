/*
 * Keeps a static list of figures in step with this object's life: Awake adds its reference and
 * OnDestroy erases every entry equal to it, leaving the others in order.
 */
#include "app/holdline/demo/demo_figure.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/characters/list_characters.h"

namespace holdline::demo {

void DemoFigure::Awake() {
    game::ListCharacters::CharactersObject.push_back(gameObject().ref());
}

void DemoFigure::OnDestroy() {
    auto& figures = game::ListCharacters::CharactersObject;
    figures.erase(std::remove(figures.begin(), figures.end(), gameObject().ref()), figures.end());
}

}  // namespace holdline::demo

/*
 * Links a sprite to a model cell: Init stores a weak pointer to the cell and moves the object
 * there, and a later click locks that pointer and raises the event with the cell.
 */
#include "gridmap/behaviours/cell_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/system/log.h"

namespace GridMap::Behaviours {

void CellBehaviour::OnPointerClick(const engine::PointerEvent&) {
    // A view whose board is gone has nothing to report.
    if (const std::shared_ptr<GridMap::Model::Cell> cell = _cell.lock()) _clicked.Raise(*cell);
}

// Without a sprite the side is 0, which would lay all cells of a board on one spot.
float CellBehaviour::SideSize() const {
    const engine::SpriteRenderer* sprite = _spriteRenderer.get();
    return sprite ? sprite->size.x : 0.0f;
}

void CellBehaviour::OnValidate() {
    const engine::SpriteRenderer* sprite = _spriteRenderer.get();
    if (sprite && sprite->size.x != sprite->size.y) engine::Log::Warning("Cell should be square");
}

void CellBehaviour::Init(const std::shared_ptr<GridMap::Model::Cell>& cell, engine::Vec2 position) {
    _cell = cell;
    gameObject().SetPosition({position.x, position.y, 0.0f});
}

}  // namespace GridMap::Behaviours

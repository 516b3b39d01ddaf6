#pragma once
// The view of one board cell: a square sprite that reports clicks with the model cell it shows.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "gridmap/model/cell.h"

namespace GridMap::Behaviours {

class CellBehaviour final : public engine::Component {
  public:
    using CellEvent = engine::Event<const GridMap::Model::Cell&>;

    CellBehaviour() = default;
    // A copy shows no cell until the board initialises it.
    CellBehaviour(const CellBehaviour& other)
        : engine::Component(other), _spriteRenderer(other._spriteRenderer) {}

    void OnPointerClick(const engine::PointerEvent& event) override;
    void Fields(engine::FieldVisitor& v) override { v.Field("_spriteRenderer", _spriteRenderer); }
    // Warns when the sprite is not drawn square, which the board's layout assumes.
    void OnValidate() override;

    CellEvent& Clicked() { return _clicked; }
    // The drawn width of the cell's sprite.
    float SideSize() const;
    // The cell is owned by its board; a view never keeps it alive.
    void Init(const std::shared_ptr<GridMap::Model::Cell>& cell, engine::Vec2 position);

    const GridMap::Model::Cell* ShownCell() const { return _cell.lock().get(); }

  private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::weak_ptr<GridMap::Model::Cell> _cell;
    CellEvent _clicked;
};

}  // namespace GridMap::Behaviours

/*
 * Turns drag and click notifications into placements on the board. A drag's start stores the
 * content's position; its end offers the content to the board and falls back on that stored
 * position. A cell click instead takes whatever the picker holds at that moment and offers it at
 * the clicked cell. These handlers are attached on enable and detached on disable, so the two
 * methods must cover the same events.
 */
#include "gridmap/behaviours/grid_content_locator.h"

#include "engine/core/scene.h"
#include "gridmap/extensions/event_extensions.h"

namespace GridMap::Behaviours {

using Extentions::Resubscribe;
using Extentions::Unsubscribe;

void GridContentLocator::Fields(engine::FieldVisitor& v) {
    v.Field("_gridContentPool", _gridContentPool);
    v.Field("_gridBehaviour", _gridBehaviour);
    v.Field("_gridContentPicker", _gridContentPicker);
}

// Searches only for references that are still empty, so one assigned through the fields is kept.
void GridContentLocator::OnValidate() {
    engine::Scene* scene = &this->scene();
    if (!scene) return;
    if (!_gridContentPool) _gridContentPool = scene->FindFirstIncludingInactive<GridContentPool>();
    if (!_gridBehaviour) _gridBehaviour = scene->FindFirstIncludingInactive<GridBehaviour>();
    if (!_gridContentPicker) _gridContentPicker = scene->FindFirstIncludingInactive<GridContentPicker>();
}

void GridContentLocator::OnEnable() {
    if (GridContentPool* pool = _gridContentPool.get()) {
        Resubscribe(pool->DraggingBegun(), *this, &GridContentLocator::OnContentDraggingBegun);
        Resubscribe(pool->DraggingFinished(), *this, &GridContentLocator::OnContentDraggingFinished);
    }
    if (GridBehaviour* grid = _gridBehaviour.get())
        Resubscribe(grid->CellClicked(), *this, &GridContentLocator::OnCellClicked);
}

void GridContentLocator::OnDisable() {
    if (GridContentPool* pool = _gridContentPool.get()) {
        Unsubscribe(pool->DraggingBegun(), *this);
        Unsubscribe(pool->DraggingFinished(), *this);
    }
    if (GridBehaviour* grid = _gridBehaviour.get()) Unsubscribe(grid->CellClicked(), *this);
}

// Has to be read at the start: dragging moves the object itself, so by the end of the drag this
// position is gone.
void GridContentLocator::OnContentDraggingBegun(IGridContentBehaviour& gridContent) {
    _previousDraggablePosition = gridContent.Position();
}

void GridContentLocator::OnContentDraggingFinished(IGridContentBehaviour& gridContent) {
    // Without a cell argument the board goes by the content's current position, which is the drop
    // point. A missing board counts as a refusal: a content dragged from (3, 0) then returns to
    // (3, 0).
    GridBehaviour* grid = _gridBehaviour.get();
    // Refused: back to where the drag began; the model still holds its old cells.
    if (!grid || !grid->TryLocate(gridContent)) gridContent.Locate(_previousDraggablePosition);
}

void GridContentLocator::OnCellClicked(const GridMap::Model::Cell& cell) {
    GridContentPicker* picker = _gridContentPicker.get();
    GridBehaviour* grid = _gridBehaviour.get();
    if (!picker || !grid) return;
    // A content that does not fit there simply stays where it is, still picked.
    if (IGridContentBehaviour* picked = picker->PickedContent()) grid->TryLocate(*picked, cell);
}

}  // namespace GridMap::Behaviours

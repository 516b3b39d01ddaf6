/*
 * Computes a frame from a shape's cell offsets and switches its sprite on and off. Init finds the
 * smallest and largest offset on each axis, then derives the sprite's size and the marker's local
 * position from them. It also records whether there is a frame at all, which SwitchOn consults
 * later.
 */
#include "gridmap/input/pick_marker.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/system/log.h"

namespace CustomInput::Picking {

void PickMarker::Fields(engine::FieldVisitor& v) {
    v.Field("_spriteRenderer", _spriteRenderer);
    v.Field("_cellSize", _cellSize);
    v.Field("_padding", _padding);
}

void PickMarker::OnValidate() {
    const engine::SpriteRenderer* sprite = _spriteRenderer.get();
    if (sprite && sprite->drawMode != engine::SpriteDrawMode::Sliced)
        engine::Log::Warning(std::string("drawMode of PickMarker's renderer ") + "in " + gameObject().name() +
                             " should be Sliced");
}

void PickMarker::Init(std::span<const GridMap::Model::GridCoordinates> shape) {
    // Handled before front() is called below, which is undefined on an empty span.
    if (shape.empty()) {
        _hasFrame = false;
        SwitchOff();
        return;
    }
    _hasFrame = true;
    // Starting from the first cell rather than zero keeps the box tight for a shape that lies away
    // from its anchor.
    int maxX = shape.front().x, minX = shape.front().x, maxY = shape.front().y, minY = shape.front().y;
    for (const GridMap::Model::GridCoordinates& offset : shape) {
        maxX = std::max(maxX, offset.x);
        minX = std::min(minX, offset.x);
        maxY = std::max(maxY, offset.y);
        minY = std::min(minY, offset.y);
    }
    if (engine::SpriteRenderer* sprite = _spriteRenderer.get())
        sprite->size = ComputeSize(maxX, minX, maxY, minY);
    const engine::Vec2 position = ComputePosition(maxX, minX, maxY, minY);
    // Local, so the frame keeps its place relative to the parent object when that moves.
    gameObject().SetLocalPosition({position.x, position.y, 0.0f});
}

void PickMarker::SwitchOn() {
    // After an Init with an empty shape this disables the sprite instead of showing it.
    if (engine::SpriteRenderer* sprite = _spriteRenderer.get()) sprite->SetEnabled(_hasFrame);
}

void PickMarker::SwitchOff() {
    if (engine::SpriteRenderer* sprite = _spriteRenderer.get()) sprite->SetEnabled(false);
}

float PickMarker::ComputeSizeCoordinate(int max, int min) const {
    // Cells spanned, counted wide so that extreme offsets cannot overflow.
    const auto span = static_cast<float>(static_cast<long long>(max) - min + SizeMeasuresFromZeroBonus);
    // Padding is added on both sides: offsets 0 to 2 with cell size 1.5 and padding 0.25 span 3
    // cells and give 0.25 + 4.5 + 0.25 = 5.
    return _padding + (_cellSize * span + _padding);
}

// Midpoint of the outermost cell centres, with offset 0 at the origin: offsets 0 to 2 at cell size
// 1.5 give 1.5, and 0 to 1 give 0.75, halfway between two cells.
float PickMarker::ComputePositionCoordinate(int max, int min) const {
    return _cellSize * static_cast<float>(static_cast<long long>(max) + min) * PivotCoordinateProportion;
}

engine::Vec2 PickMarker::ComputeSize(int maxX, int minX, int maxY, int minY) const {
    return {ComputeSizeCoordinate(maxX, minX), ComputeSizeCoordinate(maxY, minY)};
}

engine::Vec2 PickMarker::ComputePosition(int maxX, int minX, int maxY, int minY) const {
    // Grid rows grow downwards, the scene's y upwards.
    return {ComputePositionCoordinate(maxX, minX), -ComputePositionCoordinate(maxY, minY)};
}

}  // namespace CustomInput::Picking

#pragma once
// The frame around the cells a picked content covers: a sliced sprite sized to the shape's bounding
// box, on a child of the content, shown only while the content is picked.
#include <span>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "gridmap/model/grid_coordinates.h"

namespace CustomInput::Picking {

class PickMarker final : public engine::Component {
  public:
    static constexpr float PivotCoordinateProportion = 0.5f;
    static constexpr int SizeMeasuresFromZeroBonus = 1;

    void Fields(engine::FieldVisitor& v) override;
    // Warns when the frame is not drawn sliced, which would stretch its border.
    void OnValidate() override;

    // Sizes and places the frame; a shape without cells has no frame, so the marker stays hidden.
    void Init(std::span<const GridMap::Model::GridCoordinates> shape);
    void SwitchOn();
    void SwitchOff();

  private:
    float ComputeSizeCoordinate(int max, int min) const;
    float ComputePositionCoordinate(int max, int min) const;
    engine::Vec2 ComputeSize(int maxX, int minX, int maxY, int minY) const;
    engine::Vec2 ComputePosition(int maxX, int minX, int maxY, int minY) const;

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    float _cellSize = 1.5f;
    float _padding = 0.0f;
    bool _hasFrame = true;
};

}  // namespace CustomInput::Picking

#pragma once
// The endless scenery strip: its children are equal layers side by side. While the scenery moves, the
// leftmost layer is put back behind the rightmost whenever the camera comes within reach of the strip's
// end; a second after each such recycle the scenery stops. The level advance sets it moving again.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "game/state/game_state.h"

namespace game {

class RepeatBackground : public engine::Component, public shared::RepeatBackground {
  public:
    static constexpr float kStopSeconds = 1;

    void Start() override;
    void Update() override;

    // One second, then the scenery stops.
    engine::Routine StopMove();

    int32_t LeftIndex() const { return _leftIndex; }
    int32_t RightIndex() const { return _rightIndex; }

    void Fields(engine::FieldVisitor& v) override { v.Field("_backgroundSize", _backgroundSize); }

    float _backgroundSize = 0;
    engine::ObjectRef _cameraTransform;
    std::vector<engine::ObjectRef> _layers;
    float _viewZoneCamera = 10;
    int32_t _leftIndex = 0;
    int32_t _rightIndex = 0;

  private:
    void Recycle();
};

}  // namespace game

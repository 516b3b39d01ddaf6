#pragma once
// On the main camera: the line stands at the left of the 16:9 view, so a narrower screen (4:3) gives
// up scenery on the zombies' side, not the back of the line. The camera keeps the left edge the 16:9
// view has; on a screen as wide or wider it stays where the scene put it (the view grows both ways).
#include "engine/core/component.h"

namespace game {

class KeepLineInView : public engine::Component {
  public:
    void Awake() override;
    void Update() override;

    // How far the camera stands right of where the scene put it on a view `view` pixels wide,
    // `pixels_per_unit` pixels to a world unit (negative: it moves left).
    static float ShiftFor(float view_width, float pixels_per_unit);

  private:
    float _sceneX = 0;  // where the scene put the camera
};

}  // namespace game

#pragma once
// Owns the scene object that shows the snap points: hidden from the first frame on, shown by figures
// only while one is dragged.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class EnableDisablePointsSnap : public engine::Component {
  public:
    void Start() override {
        if (engine::GameObject* marker = _pointsSnapObject.get()) marker->SetActive(false);
    }

    engine::ObjectRef PointsSnapObject() const { return _pointsSnapObject; }
    void PointsSnapObject(engine::ObjectRef marker) { _pointsSnapObject = marker; }

    void Fields(engine::FieldVisitor& v) override { v.Field("_pointsSnapObject", _pointsSnapObject); }

    engine::ObjectRef _pointsSnapObject;
};

}  // namespace game

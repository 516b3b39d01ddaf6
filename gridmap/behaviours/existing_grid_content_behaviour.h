#pragma once
// Registers a content that stands in the scene from the start with the pool.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "gridmap/behaviours/grid_content_behaviour.h"
#include "gridmap/behaviours/grid_content_pool.h"

namespace GridMap::Behaviours {

class ExistingGridContentBehaviour final : public engine::Component {
  public:
    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;
    // Fills empty references from the scene; run when a scene is loaded.
    void OnValidate() override;

  private:
    engine::Ref<GridContentBehaviour> _gridContent;
    engine::Ref<GridContentPool> _gridContentPool;
};

}  // namespace GridMap::Behaviours

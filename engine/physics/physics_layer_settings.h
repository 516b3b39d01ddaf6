#pragma once
// The scene's say on which layers touch: each listed pair of layers is ignored from the moment this
// component wakes, for the rest of its world's life (the matrix is the world's physics'). Also which
// layers take a press before any other under the pointer (`tapFirstLayers`, see PhysicsSystem).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct LayerPair {
    int32_t a = 0;
    int32_t b = 0;
    void Fields(FieldVisitor& v) {
        v.Field("a", a);
        v.Field("b", b);
    }
};

class PhysicsLayerSettings : public Component {
public:
    std::vector<LayerPair> ignoredPairs;
    std::vector<int32_t> tapFirstLayers;

    void Awake() override;
    void Fields(FieldVisitor& v) override {
        v.Field("ignoredPairs", ignoredPairs);
        v.Field("tapFirstLayers", tapFirstLayers);
    }
};

}  // namespace engine

#include "game/economy/gold_spawn_gold_prefab.h"

#include "engine/core/scene.h"
#include "engine/system/random.h"
#include "game/economy/gold.h"
#include "game/model/list_extensions.h"

namespace game {

namespace {
// Pieces land at the zombie's own height, a little above or below it.
constexpr float kLowest = -0.2f;
constexpr float kHighest = 0.3f;
}  // namespace

void SpawnGoldPrefab::SpawningGold() {
    if (_goldPrefabs.empty()) return;
    engine::Scene& scene = gameObject().scene();
    const int count = PiecesPerBatch();
    for (int i = 0; i < count; ++i) {
        const int32_t r = engine::Random::Range(-2, 2);
        const engine::ObjectRef prefab =
            Infrastructure::Shared::Extensions::ListExtensions::Random(_goldPrefabs);
        _offset = {static_cast<float>(r), engine::Random::Range(kLowest, kHighest)};
        const engine::Vec3 here = gameObject().position();
        const engine::ObjectRef piece =
            scene.Instantiate(prefab, engine::Vec3{here.x + _offset.x, here.y + _offset.y, 0});
        if (!piece) continue;
        piece->SetRotation(0);  // made with no rotation, whatever the template's
        if (Gold* gold = piece->GetComponent<Gold>()) gold->_wallet = _wallet;
    }
}

}  // namespace game

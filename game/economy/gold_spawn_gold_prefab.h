#pragma once
// A zombie's gold drop: one batch is three pieces (ten for a boss) scattered around the zombie, each
// paying into the wallet the spawner handed over.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/economy/wallet.h"

namespace game {

class SpawnGoldPrefab : public engine::Component {
  public:
    static constexpr int kPieces = 3;
    static constexpr int kBossPieces = 10;

    void SpawningGold();
    // The pieces one batch drops.
    int PiecesPerBatch() const { return _goldPrefabs.empty() ? 0 : isBoss ? kBossPieces : kPieces; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_goldPrefabs", _goldPrefabs);
        v.Field("_offset", _offset);
        v.Field("_wallet", _wallet);
        v.Field("isBoss", isBoss);
    }

    std::vector<engine::ObjectRef> _goldPrefabs;
    engine::Vec2 _offset;
    engine::Ref<Wallet> _wallet;
    bool isBoss = false;
};

}  // namespace game

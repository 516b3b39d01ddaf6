#pragma once
// One gold piece: it lies where it fell (drifting left while the scenery moves), is picked up by the
// pointer or by itself after a second, flies to the gem counter and pays gems into the wallet.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/animator.h"
#include "engine/time/routine.h"
#include "game/model/gem_amount.h"
#include "game/economy/wallet.h"

namespace game {

class GoldFlightTarget;

class Gold : public engine::Component {
  public:
    static constexpr engine::Vec3 kFlightTarget{7.56f, 3.29f, 0};
    static constexpr float kFlightSeconds = 0.2f;
    static constexpr double kSelfPickSeconds = 1;
    static constexpr const char* kPickState = "GoldPicking";

    // Gems one piece pays: trunc(damage total) / 1000 + 10.
    static GemAmount Payout(float allCharactersDP);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnPointerEnter(const engine::PointerEvent&) override;
    void OnTriggerEnter(const engine::TriggerContact& contact) override;

    void AnimatingGoldPicked();
    void DisabledAnimator();
    // For an animation event of the piece: picks it up at once while it may still be picked up.
    void AutoPickedGold();

    bool IsTranslate() const { return _IsTranslate; }
    bool IsTackedGold() const { return _IsTackedGold; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_animatorGold", _animatorGold);
        v.Field("_speedMoveGoldLeft", _speedMoveGoldLeft);
        v.Field("_wallet", _wallet);
        v.Field("_IsTranslate", _IsTranslate);
        v.Field("_IsTackedGold", _IsTackedGold);
    }

    engine::Ref<engine::Animator> _animatorGold;
    float _speedMoveGoldLeft = 2;

  private:
    // Beside the float, in what would be padding: thousands of pieces fly at once in a crowded fight.
    bool _IsTranslate = false;
    bool _IsTackedGold = true;

  public:
    engine::Ref<Wallet> _wallet;

  private:
    void Pick();
    void Fly();
    const GoldFlightTarget* FlightTarget();
    static engine::Routine PayOut(engine::ObjectRef piece, engine::Ref<Wallet> wallet);

    double _pickUpAt = -1;  // game time of the pick-up by itself; -1 once done
};

}  // namespace game

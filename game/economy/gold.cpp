#include "game/economy/gold.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/log.h"
#include "engine/time/scheduler.h"
#include "engine/time/world.h"
#include "engine/tween/tween.h"
#include "game/economy/gold_flight_target.h"
#include "game/state/game_state.h"

namespace game {

namespace {
constexpr double kPayoutPauseMs = 100;
constexpr int32_t kBaseGems = 10;

// Hundreds of pieces pay out a frame while the damage total seldom changes: the answer for the last
// total is kept. It depends on the total alone, so no reset needs to clear it.
const GemAmount& PayoutOfTotal(float allCharactersDP) {
    static GemAmount last = Gold::Payout(0);
    static uint32_t last_bits = std::bit_cast<uint32_t>(0.0f);
    const uint32_t bits = std::bit_cast<uint32_t>(allCharactersDP);
    if (bits != last_bits) {
        last = Gold::Payout(allCharactersDP);
        last_bits = bits;
    }
    assert(last == Gold::Payout(allCharactersDP) && "the kept payout is not the total's");
    return last;
}
}  // namespace

GemAmount Gold::Payout(float allCharactersDP) {
    // In doubles, group by group: the damage total of a late game is far beyond any machine count.
    const double whole =
        std::isfinite(allCharactersDP) ? std::trunc(static_cast<double>(allCharactersDP)) : 0;
    if (whole < 0) return GemFromCount(static_cast<int32_t>(std::fmax(whole / 1000 + kBaseGems, 0)));
    GemAmount amount;
    for (double rest = std::floor(whole / 1000); rest >= 1; rest = std::floor(rest / 1000))
        amount.push_back(static_cast<int32_t>(std::fmod(rest, 1000)));
    GemAdd(amount, GemFromCount(kBaseGems));
    return amount;
}

void Gold::Awake() {
    // The one-second pick-up is a deadline rather than a waiting routine: thousands of pieces may be
    // on the field at once, and each waiting routine is a cost whenever any piece goes.
    _pickUpAt = time().time() + kSelfPickSeconds;
}

void Gold::Start() {
    if (engine::GameObject* child = gameObject().GetChild(0).get())
        if (auto* collider = child->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(false);
    if (!_animatorGold) _animatorGold = GetComponent<engine::Animator>();
}

void Gold::Update() {
    if (_pickUpAt >= 0 && time().time() + 1e-9 >= _pickUpAt) {
        _pickUpAt = -1;
        if (_IsTackedGold) Pick();
    }
    if (!shared::RepeatBackground::isMove || _speedMoveGoldLeft == 0) return;
    engine::GameObject& piece = gameObject();
    engine::Vec3 p = piece.localPosition();
    p.x -= _speedMoveGoldLeft * time().deltaTime();
    piece.SetLocalPosition(p);
}

void Gold::FixedUpdate() {
    if (!_IsTranslate) return;
    _speedMoveGoldLeft = 0;
    Fly();
}

void Gold::OnPointerEnter(const engine::PointerEvent&) {
    if (_IsTackedGold) Pick();
}

void Gold::OnTriggerEnter(const engine::TriggerContact& contact) {
    const engine::GameObject* other = contact.other.get();
    if (other && (other->name() == "CheckTackedGold" || other->name() == "CheckTackedGoldAfterScreen"))
        _IsTackedGold = true;
}

void Gold::Pick() {
    _IsTranslate = true;
    _IsTackedGold = false;
}

void Gold::AnimatingGoldPicked() {
    if (engine::Animator* animator = _animatorGold.get()) animator->Play(kPickState);
}

void Gold::DisabledAnimator() {
    engine::Log::Info("Animator disabled");
    if (engine::Animator* animator = _animatorGold.get()) animator->SetEnabled(false);
}

void Gold::AutoPickedGold() {
    if (!_IsTackedGold) return;
    DisabledAnimator();
    if (engine::GameObject* child = gameObject().GetChild(0).get())
        child->SetRotation(gameObject().rotation());
    Fly();
}

const GoldFlightTarget* Gold::FlightTarget() {
    // Looked up once and kept by handle: a scene without a target would otherwise be searched whole
    // for every piece of a crowd. A target that goes (or comes) is looked for again on the next frame.
    engine::Scene& here = scene();
    engine::Ref<GoldFlightTarget>& kept = shared::Gold::flightTarget;
    const uint64_t frame = time().frameCount();
    if (kept.scene() == &here) {
        if (const GoldFlightTarget* target = here.GetAs<GoldFlightTarget>(kept.id()))
            if (!target->IsDestroyed() && target->gameObject().activeInHierarchy()) return target;
        if (shared::Gold::flightTargetFrame == frame) return nullptr;
    }
    const GoldFlightTarget* found = here.FindFirst<GoldFlightTarget>();
    kept = found ? engine::Ref<GoldFlightTarget>(found) : engine::Ref<GoldFlightTarget>(here, {});
    shared::Gold::flightTargetFrame = frame;
    return found;
}

void Gold::Fly() {
    _IsTranslate = false;
    // On its way to the counter the piece crosses the HUD (the shop, a boss banner): it flies over it.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->overUi = true;
    const engine::ObjectRef piece = gameObject().ref();
    // The callback holds one handle (small enough to keep std::function off the heap); the move is
    // the piece's, so it ends only while the piece and its gold live. One move with its completion
    // rather than a sequence of two steps: thousands fly at once in a crowded fight.
    const engine::Ref<Gold> self(this);
    // To the gem on the HUD wherever the screen's shape put it; the reference place without one.
    engine::Vec3 target = kFlightTarget;
    if (const GoldFlightTarget* follower = FlightTarget()) {
        const engine::Vec3 at = follower->gameObject().position();
        target = {at.x, at.y, kFlightTarget.z};
    }
    engine::Tween::MoveTo(piece, target, kFlightSeconds).OnComplete([self] {
        // A task nobody owns: the real-time pause inside outlives the piece.
        if (Gold* gold = self.get()) gold->StartTask(PayOut(gold->gameObject().ref(), gold->_wallet));
    });
}

engine::Routine Gold::PayOut(engine::ObjectRef piece, engine::Ref<Wallet> wallet) {
    if (Wallet* target = wallet.get()) target->Receipts(PayoutOfTotal(shared::Player::allCharactersDP));
    co_await engine::WaitRealMs{kPayoutPauseMs};
    if (engine::GameObject* object = piece.get()) object->scene().Destroy(piece);
}

}  // namespace game

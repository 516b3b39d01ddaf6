#include "engine/tween/tween.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/log.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

TweenSystem* SystemOrWarn() {
    TweenSystem* s = TweenSystem::Current();
    if (!s) Log::Warning("Tween: this world has no tween system; nothing moves");
    return s;
}

}  // namespace

bool TweenHandle::IsActive() const {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsActive(id_);
}

void TweenHandle::Kill() {
    if (TweenSystem* s = TweenSystem::Current()) s->Kill(id_);
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenSystem* s = TweenSystem::Current()) s->SetOnComplete(id_, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    TweenSystem* s = TweenSystem::Current();
    if (s && id() && tween.id() && !s->Append(id(), tween.id()))
        Log::Warning("Tween: a sequence step must be a tween of no other sequence");
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (TweenSystem* s = TweenSystem::Current()) s->AppendCallback(id(), std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (TweenSystem* s = TweenSystem::Current()) s->AppendInterval(id(), seconds);
    return *this;
}

TweenHandle Tween::MoveTo(ObjectRef object, Vec3 target, float seconds, Ease ease) {
    TweenSystem* s = SystemOrWarn();
    return TweenHandle(s ? s->AddMove(object.id(), target, seconds, ease) : TweenId{});
}

TweenHandle Tween::FadeColor(Ref<SpriteRenderer> renderer, Color target, float seconds, Ease ease) {
    TweenSystem* s = SystemOrWarn();
    SpriteRenderer* sr = renderer.get();
    if (!s || !sr) return TweenHandle();
    return TweenHandle(s->AddFade(sr->id(), sr->object().id(), target, seconds, ease));
}

TweenSequence Tween::Sequence(ObjectRef owner) {
    TweenSystem* s = SystemOrWarn();
    return TweenSequence(s ? s->AddSequence(owner.id()) : TweenId{});
}

int Tween::KillAll(ObjectRef object) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillAll(object.id()) : 0;
}

bool Tween::IsTweening(ObjectRef object) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsTweening(object.id());
}

}  // namespace engine

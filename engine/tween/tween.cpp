/*
 * Forwards the tween calls of game code to the tween system of the world that the object, renderer
 * or scene belongs to. The Tween functions find that system and wrap the new id in a handle, and
 * later calls on the handle pass the id back to the same system. Where no system or target is
 * found, the result is an empty handle whose calls do nothing, so callers can chain without
 * checking.
 */
#include "engine/tween/tween.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/log.h"
#include "engine/time/world.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

// The quiet lookup, for KillAll and IsTweening, where having no system simply means there are no
// tweens.
TweenSystem* SystemOf(const Scene* scene) {
    World* world = scene ? scene->world() : nullptr;
    return world ? world->GetSystem<TweenSystem>() : nullptr;
}

// The lookup for creating tweens, where a missing system would otherwise go unnoticed.
TweenSystem* SystemOrWarn(const Scene* scene) {
    TweenSystem* s = SystemOf(scene);
    if (!s) Log::Warning("Tween: this world has no tween system; nothing moves");
    return s;
}

}  // namespace

bool TweenHandle::IsActive() const { return system_ && system_->IsActive(id_); }

void TweenHandle::Kill() {
    if (system_) system_->Kill(id_);
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (system_) system_->SetOnComplete(id_, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    TweenSystem* s = system();
    // An empty sequence or step is passed over without a second warning.
    if (!s || !tween.id()) return *this;
    // Ids are handed out by each system, so one from another world must be turned away before it
    // is looked up here.
    if (tween.system() != s)
        Log::Warning("Tween: a sequence step must be a tween of the sequence's own world");
    else if (!s->Append(id(), tween.id()))
        Log::Warning("Tween: a sequence step must be a tween of no other sequence");
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (TweenSystem* s = system()) s->AppendCallback(id(), std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (TweenSystem* s = system()) s->AppendInterval(id(), seconds);
    return *this;
}

TweenHandle Tween::MoveTo(ObjectRef object, Vec3 target, float seconds, Ease ease) {
    // An empty reference yields an empty handle before the lookup, so it logs nothing.
    if (!object.id()) return TweenHandle();
    TweenSystem* s = SystemOrWarn(object.scene());
    return s ? TweenHandle(s, s->AddMove(object.id(), target, seconds, ease)) : TweenHandle();
}

TweenHandle Tween::FadeColor(Ref<SpriteRenderer> renderer, Color target, float seconds, Ease ease) {
    SpriteRenderer* sr = renderer.get();
    if (!sr) return TweenHandle();
    TweenSystem* s = SystemOrWarn(&sr->scene());
    if (!s) return TweenHandle();
    // Passes the renderer to be coloured and also the object it sits on, the same kind of id that
    // KillAll and IsTweening are asked about.
    return TweenHandle(s, s->AddFade(sr->id(), sr->object().id(), target, seconds, ease));
}

TweenSequence Tween::Sequence(ObjectRef owner) {
    if (!owner.scene()) {
        Log::Warning("Tween: a sequence needs an owner, or the scene it runs in");
        return TweenSequence();
    }
    return Sequence(*owner.scene(), owner.id());
}

// The null id makes a sequence tied to no object.
TweenSequence Tween::Sequence(Scene& scene) { return Sequence(scene, ObjectId{}); }

TweenSequence Tween::Sequence(Scene& scene, ObjectId owner) {
    TweenSystem* s = SystemOrWarn(&scene);
    return s ? TweenSequence(s, s->AddSequence(owner)) : TweenSequence();
}

// Without a tween system the answer is 0.
int Tween::KillAll(ObjectRef object) {
    TweenSystem* s = SystemOf(object.scene());
    return s ? s->KillAll(object.id()) : 0;
}

bool Tween::IsTweening(ObjectRef object) {
    TweenSystem* s = SystemOf(object.scene());
    return s && s->IsTweening(object.id());
}

}  // namespace engine

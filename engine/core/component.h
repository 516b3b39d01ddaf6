#pragma once
// Component: the base of everything that lives on a scene object. The frame loop calls its hooks at
// fixed moments (World::Step in engine/time/world.h runs them, in the order written there). Override
// only what you need: the scene learns from the concrete type which of the per-frame hooks exist, and
// calls no empty ones. A component reaches everything through its own scene and that scene's world:
// scene(), world(), time(), input(); nothing is looked up in a process-wide "current" one.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/block_pool.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/pointer_event.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Input;
class Scene;
class Routine;
class Time;
class World;
struct TypeInfo;

class Component : public Pooled {
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // --- hooks ---
    virtual void Awake() {}        // on creation (during a copy), once, when first active
    virtual void OnEnable() {}     // each time it becomes active and enabled
    virtual void OnDisable() {}    // each time it stops being active and enabled
    virtual void Start() {}        // once, before its first frame
    virtual void Update() {}       // every frame
    virtual void LateUpdate() {}   // every frame, after all updates and routines
    virtual void FixedUpdate() {}  // every fixed step of 0.02 s of game time
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*has_focus*/) {}  // the application gained or lost focus
    // Pointer on this object's collider. Held: every frame while a press that began here lasts.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerHeld(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}  // release of a press that began here, anywhere
    virtual void OnPointerClick(const PointerEvent&) {}  // press and release here, without a drag
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnTriggerEnter(const TriggerContact&) {}  // a new contact with a trigger collider

    // After a scene file has set the fields, before anything wakes (templates too): check authored values.
    virtual void OnValidate() {}

    // The field list: name every field the scene sets or tests inspect.
    virtual void Fields(FieldVisitor&) {}

    // --- identity ---
    ComponentId id() const { return id_; }
    ObjectRef object() const { return scene_ ? ObjectRef(*scene_, object_) : ObjectRef(); }
    GameObject& gameObject() const;
    const TypeInfo& type() const { return *type_; }
    // When the component was made, among its scene's components: lists of one type keep this order.
    uint64_t creationOrder() const { return creation_order_; }

    // --- where it lives ---
    Scene& scene() const { return *scene_; }
    World& world() const;           // the world that steps its scene (there is one in the game)
    Time time() const;              // that world's clock (engine/time/world.h); zero without a world
    const Input& input() const;     // that world's input (engine/input/input.h); idle without a world
    bool IsDestroyed() const { return destroyed_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, not destroyed, on an object active in the hierarchy. Kept up to date by the scene, so
    // that systems testing many components never look at their objects.
    bool isActiveAndEnabled() const { return active_and_enabled_; }

    template <class T>
    T* GetComponent() const;

    // --- routines and timers (owned by this component: they end when it is destroyed) ---
    void StartRoutine(Routine routine);
    // A routine nobody owns, on this component's world: it runs on after the component is gone.
    void StartTask(Routine routine);
    void StopAllRoutines();
    // Calls the method registered under `method` after `delay` seconds, then every `interval` seconds.
    void InvokeRepeating(std::string_view method, float delay, float interval);
    void Invoke(std::string_view method, float delay);
    void CancelInvoke();
    // Calls a method registered for this component's type by name; false if there is none.
    bool CallMethod(std::string_view method);

private:
    friend class Scene;
    friend class Scheduler;
    template <class>
    friend class Ref;
    // The flags the hook passes test lie next to the virtual table pointer, within one cache line
    // of the call they decide on; as bits of one byte, they leave room for the count beside them
    // (every component is 8 bytes smaller: thousands live in a crowded fight).
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool running_ : 1 = false;  // OnEnable has run without a matching OnDisable
    bool destroyed_ : 1 = false;
    bool active_and_enabled_ : 1 = false;
    bool ticking_ : 1 = false;  // started, running and not destroyed: the per-frame hooks are called
    uint32_t waiting_routines_ = 0;  // frame and second waits parked for this owner
    ComponentId id_;
    ObjectId object_;
    Scene* scene_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t creation_order_ = 0;
};

template <class T>
Ref<T>::Ref(const T* component)
    : ComponentRefBase(component ? component->scene_ : nullptr, component ? component->id() : ComponentId{}) {}

}  // namespace engine

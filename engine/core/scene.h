#pragma once
// The scene owns every object and component, in slot arrays addressed by handles. Destruction asked
// for during a frame takes effect at the end of that frame (FlushDestroyed). Handles into it carry it
// (ref.h), so several scenes may live side by side; the world that steps a scene is named at birth.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace engine {

class World;

class Scene {
public:
    explicit Scene(World* world = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The world that steps this scene; null for a scene no world runs.
    World* world() const { return world_; }

    // --- objects ---
    GameObject& CreateObject(std::string name, ObjectRef parent = {});
    // A template is never active in the hierarchy: its hooks never run, but copies of it are live.
    GameObject& CreateTemplate(std::string name);
    GameObject* Get(ObjectId id) const;
    Component* Get(ComponentId id) const;
    // The component as a T, or null if it is gone or not a T; reads the component only when it is one.
    template <class T>
    T* GetAs(ComponentId id) const;

    // Copies `source` with its children and components. References inside the copied tree point to the
    // copies; references outside stay. The copy's components wake during this call.
    ObjectRef Instantiate(ObjectRef source, std::optional<Vec3> position = {}, ObjectRef parent = {});

    void Destroy(ObjectRef object);      // at the end of the frame
    void Destroy(Component& component);  // at the end of the frame
    void FlushDestroyed();
    void DestroyAll();  // every object and component, now (scene teardown)

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(GameObject& object, Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(object, std::move(c), TypeRegistry::Of<T>());
        return ref;
    }
    Component& AddComponent(GameObject& object, const TypeInfo& type);  // by registered type

    // First live component of type T (or derived) on an object active in the hierarchy, in creation order.
    template <class T>
    T* FindFirst() const;
    // The same over every live object, active or not (templates excluded): for checks that run while a
    // scene file is loaded, before anything is active.
    template <class T>
    T* FindFirstIncludingInactive() const;
    // Every live component of exactly this type, in creation order (templates included; test activity).
    const std::vector<ComponentId>& ComponentsOfType(const TypeInfo& type) const;
    ObjectRef FindByName(std::string_view name) const;  // first active object with this name
    std::vector<ObjectRef> Roots() const;                // top-level live objects, templates excluded
    size_t ObjectCount() const { return live_objects_; }
    // Counts components freed so far: while it stands still, every component found alive still is.
    uint64_t frees() const { return frees_; }

    // --- frame-loop entry points (World::Step in engine/time/world.cpp calls these in order) ---
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastFocus(bool has_focus);

    // Internal to the engine's core.
    void OnActivationChanged(GameObject& object);
    void OnComponentEnabledChanged(Component& component);
    void Reparent(GameObject& object, ObjectRef parent);

private:
    template <class T, class Matches>
    T* FindFirstWhere(Matches matches) const;
    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        std::unique_ptr<Component> component;
        const TypeInfo* type = nullptr;  // the component's, so that type tests stay in this array
        uint32_t generation = 1;
    };

    void Attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type);
    ObjectId NewObjectSlot(SharedText name);
    ComponentId NewComponentSlot(std::unique_ptr<Component> component);
    void RefreshHierarchy(GameObject& object, bool parent_active, std::vector<GameObject*>& woke,
                          std::vector<GameObject*>& slept);
    void Wake(GameObject& object);
    // `destroying`: the object goes at this flush, so its routines need no stop (their waits are
    // dropped when they come due and find their owner gone).
    void Sleep(GameObject& object, bool destroying = false);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    // Source-to-copy pairs of one Instantiate, in the order copied. A few per copy as a rule: kept
    // flat, and kept between calls to reuse their storage.
    struct CopyMap {
        std::vector<std::pair<ObjectId, ObjectId>> objects;
        std::vector<std::pair<ComponentId, ComponentId>> components;
    };
    ObjectId CopyTree(const GameObject& source, ObjectId new_parent, CopyMap& map);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    // A per-frame hook list entry: the component itself, and its handle for when pointers may be stale.
    struct HookEntry {
        Component* component;
        ComponentId id;
    };
    template <void (Component::*hook)()>
    void RunHook(std::vector<HookEntry>& list);
    void AddToLists(Component& c);
    void ReleaseComponentSlot(Component& c);
    void ReleaseObject(GameObject& object);
    void CompactLists();

    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> free_objects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> free_components_;
    size_t live_objects_ = 0;

    std::vector<HookEntry> update_list_, late_update_list_, fixed_update_list_;
    std::vector<ComponentId> pending_start_;
    mutable std::unordered_map<const TypeInfo*, std::vector<ComponentId>> by_type_;
    std::vector<ObjectId> destroy_objects_;
    std::vector<ComponentId> destroy_components_;
    // Freed components leave their entries behind until CompactLists; only the lists they were in
    // are walked. `frees_` counts frees, so that a hook pass notices one made during it.
    std::vector<const TypeInfo*> dirty_types_;
    uint32_t dirty_hooks_ = 0;
    uint64_t frees_ = 0;
    uint64_t components_made_ = 0;  // numbers components in the order made (creationOrder)
    World* world_;
    // Storage reused from call to call (a copy made while one is being made takes its own).
    CopyMap copy_map_;
    std::vector<ComponentId> pending_pass_, destroy_components_pass_;
    std::vector<ObjectId> destroy_objects_pass_;
    std::vector<GameObject*> subtree_, woke_scratch_, slept_scratch_;
};

// --- hot lookups, inline: every system resolves handles many times a frame ---

inline GameObject* Scene::Get(ObjectId id) const {
    if (id.index == 0 || id.index >= objects_.size()) return nullptr;
    const ObjectSlot& s = objects_[id.index];
    return s.generation == id.generation ? s.object.get() : nullptr;
}

inline Component* Scene::Get(ComponentId id) const {
    if (id.index == 0 || id.index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[id.index];
    return s.generation == id.generation ? s.component.get() : nullptr;
}

// --- template definitions ---

namespace detail {
// The component as a T, or null. The answer for its type is remembered, so only a match is cast.
template <class T>
T* As(Component* c) {
    if (!c || !c->type().IsA<T>(*c)) return nullptr;
    if constexpr (requires(Component* p) { static_cast<T*>(p); })
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* Scene::GetAs(ComponentId id) const {
    if (id.index == 0 || id.index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[id.index];
    if (s.generation != id.generation || !s.component || !s.type->IsA<T>(*s.component)) return nullptr;
    return detail::As<T>(s.component.get());
}

template <class T>
T* GameObject::GetComponent() const {
    for (ComponentId id : components_)
        if (T* t = scene_->GetAs<T>(id)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (ComponentId id : components_)
        if (T* t = scene_->GetAs<T>(id)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (ObjectId child : children_)
        if (GameObject* c = scene_->Get(child))
            if (T* t = c->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    return scene_->AddComponent<T>(*this, std::forward<Args>(args)...);
}

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

template <class T, class Matches>
T* Scene::FindFirstWhere(Matches matches) const {
    for (ComponentId id : ComponentsOfType(TypeRegistry::Of<T>())) {
        Component* c = Get(id);
        if (c && matches(Get(c->object().id()))) return static_cast<T*>(c);
    }
    for (const ComponentSlot& slot : components_) {
        if (!slot.component || !slot.type->IsA<T>(*slot.component)) continue;
        T* t = detail::As<T>(slot.component.get());
        if (t && !t->IsDestroyed() && matches(Get(t->object().id()))) return t;
    }
    return nullptr;
}

template <class T>
T* Scene::FindFirst() const {
    return FindFirstWhere<T>([](GameObject* o) { return o && o->activeInHierarchy(); });
}

template <class T>
T* Scene::FindFirstIncludingInactive() const {
    return FindFirstWhere<T>([](GameObject* o) { return o && !o->isTemplate(); });
}

}  // namespace engine

#pragma once
// References that everything but the scene holds: a handle and the scene it belongs to. It resolves
// through that scene, never through a process-wide one, and tests false once its target is destroyed.
// A reference must not outlive its scene (the game's process-wide lists are emptied by its reset).
#include "engine/core/handle.h"

namespace engine {

class GameObject;
class Component;
class Scene;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Scene& scene, ObjectId id) : scene_(&scene), id_(id) {}
    ObjectRef(const GameObject* object);  // NOLINT: a live object converts to its reference

    GameObject* get() const;  // null once destroyed
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    Scene* scene() const { return scene_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.id_ == b.id_ && (a.scene_ == b.scene_ || !a.id_);
    }

private:
    Scene* scene_ = nullptr;
    ObjectId id_;
};

class ComponentRefBase {
public:
    ComponentId id() const { return id_; }
    Scene* scene() const { return scene_; }
    // Points at `id` of `scene` (scene loading and copying set references this way).
    void Set(Scene* scene, ComponentId id) {
        scene_ = scene;
        id_ = id;
    }
    Component* raw() const;  // null once destroyed
    explicit operator bool() const { return raw() != nullptr; }

protected:
    ComponentRefBase() = default;
    ComponentRefBase(Scene* scene, ComponentId id) : scene_(scene), id_(id) {}
    bool Same(const ComponentRefBase& o) const { return id_ == o.id_ && (scene_ == o.scene_ || !id_); }
    Scene* scene_ = nullptr;
    ComponentId id_;
};

// A typed reference to a component. Scene loading and copying only ever store a T here.
template <class T>
class Ref : public ComponentRefBase {
public:
    Ref() = default;
    Ref(Scene& scene, ComponentId id) : ComponentRefBase(&scene, id) {}
    Ref(const T* component);  // NOLINT: a live component converts to its reference

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return raw() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Same(b); }
};

}  // namespace engine

#pragma once
// References that everything but the scene holds: a handle that resolves through the active scene and
// tests false once its target is destroyed.
#include "engine/core/handle.h"

namespace engine {

class GameObject;
class Component;

class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(ObjectId id) : id_(id) {}
    ObjectRef(const GameObject* object);  // NOLINT: a live object converts to its reference

    GameObject* get() const;  // null once destroyed
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

private:
    ObjectId id_;
};

class ComponentRefBase {
public:
    ComponentId id() const { return id_; }
    void SetId(ComponentId id) { id_ = id; }
    Component* raw() const;  // null once destroyed
    explicit operator bool() const { return raw() != nullptr; }

protected:
    ComponentRefBase() = default;
    explicit ComponentRefBase(ComponentId id) : id_(id) {}
    ComponentId id_;
};

// A typed reference to a component. Scene loading and copying only ever store a T here.
template <class T>
class Ref : public ComponentRefBase {
public:
    Ref() = default;
    explicit Ref(ComponentId id) : ComponentRefBase(id) {}
    Ref(const T* component);  // NOLINT: a live component converts to its reference

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return raw() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
};

}  // namespace engine

#pragma once
// A scene object: name, tag, layer, a parent and children, a local position (parents translate their
// children), its own activation and its activation in the hierarchy, and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/id_list.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/shared_text.h"
#include "engine/core/type_registry.h"

namespace engine {

class Scene;

class GameObject : public Pooled {
public:
    GameObject(Scene& scene, ObjectId id, SharedText name) : scene_(&scene), id_(id), name_(std::move(name)) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectId id() const { return id_; }
    ObjectRef ref() const { return ObjectRef(*scene_, id_); }
    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_.str(); }
    void SetName(std::string name) { name_ = SharedText(std::move(name)); }
    const std::string& tag() const { return tag_.str(); }
    void SetTag(std::string tag) { tag_ = SharedText(std::move(tag)); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool active);
    bool isTemplate() const { return is_template_; }
    bool IsDestroyRequested() const { return destroy_requested_; }

    Vec3 localPosition() const { return local_position_; }
    void SetLocalPosition(Vec3 p) { local_position_ = p; }
    Vec3 position() const { return parent_ ? PositionUnderParent() : local_position_; }  // world
    void SetPosition(Vec3 world) {
        if (parent_)
            SetPositionUnderParent(world);
        else
            local_position_ = world;
    }
    float rotation() const { return rotation_; }  // degrees about z; kept for the game, not drawn
    void SetRotation(float degrees) { rotation_ = degrees; }

    ObjectRef parent() const { return parent_ ? ObjectRef(*scene_, parent_) : ObjectRef(); }
    // Keeps the world position unless told otherwise.
    void SetParent(ObjectRef parent, bool keep_world_position = true);
    const IdList<ObjectId, 1>& children() const { return children_; }
    ObjectRef GetChild(size_t index) const {
        return index < children_.size() ? ObjectRef(*scene_, children_[index]) : ObjectRef();
    }
    ObjectRef FindChild(std::string_view name) const;  // direct children only

    const IdList<ComponentId, 4>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;  // this object first, then its subtree, active or not
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

private:
    friend class Scene;
    Vec3 PositionUnderParent() const;  // position() of a child
    void SetPositionUnderParent(Vec3 world);

    // What the per-frame systems read comes first, within one cache line; names and lists after.
    Scene* scene_;
    ObjectId id_;
    ObjectId parent_;
    Vec3 local_position_;
    int layer_ = 0;
    float rotation_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool is_template_ = false;
    bool destroy_requested_ = false;
    // In place up to a gold piece's four components and one child; more go to the heap.
    IdList<ComponentId, 4> components_;
    IdList<ObjectId, 1> children_;
    // A copy shares its source's name and tag rather than holding its own.
    SharedText name_;
    SharedText tag_ = Untagged();
    static const SharedText& Untagged() {
        static const SharedText untagged("Untagged");
        return untagged;
    }
};

}  // namespace engine

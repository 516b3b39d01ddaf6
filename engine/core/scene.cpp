/*
 * Owns the objects and components of one scene in slot tables and drives their lifecycle from
 * waking to release. Handles resolve through a slot's generation, so releasing a slot turns old
 * handles null. Activation changes first settle the flags of a whole subtree and then run hooks,
 * which may call back into the scene; much of the code therefore looks handles up again or walks
 * copies of lists. Enabling queues a component for its start, and the per-frame passes call those
 * that are started and running. Destruction is queued, and a flush runs the last hooks, frees the
 * slots and prunes the lists.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// A copy of an object's component list to walk while hooks may add to it; short lists stay off the heap.
class IdSnapshot {
public:
    // Copies the ids into the object itself when they fit, otherwise into the vector; data_ points
    // at whichever holds them.
    template <class List>
    explicit IdSnapshot(const List& ids) : size_(ids.size()) {
        if (size_ <= kInline) {
            std::copy(ids.begin(), ids.end(), inline_);
            data_ = inline_;
        } else {
            heap_.assign(ids.begin(), ids.end());
            data_ = heap_.data();
        }
    }
    // data_ may point into this very object, so a memberwise copy would point at the original's
    // storage.
    IdSnapshot(const IdSnapshot&) = delete;
    IdSnapshot& operator=(const IdSnapshot&) = delete;
    const ComponentId* begin() const { return data_; }
    const ComponentId* end() const { return data_ + size_; }

private:
    // Eight ids stay inline; a ninth sends the whole list to the heap.
    static constexpr size_t kInline = 8;
    ComponentId inline_[kInline];
    std::vector<ComponentId> heap_;
    const ComponentId* data_;
    size_t size_;
};

}  // namespace

// --- references ---

ObjectRef::ObjectRef(const GameObject* object)
    : scene_(object ? &object->scene() : nullptr), id_(object ? object->id() : ObjectId{}) {}

// Each call repeats the lookup, so a reference notices destruction at its next use. With no scene
// set the answer is null without a lookup.
GameObject* ObjectRef::get() const { return scene_ ? scene_->Get(id_) : nullptr; }

Component* ComponentRefBase::raw() const { return scene_ ? scene_->Get(id_) : nullptr; }

std::map<std::string, TypeInfo*, std::less<>>& TypeRegistry::ByName() {
    // Built on the first call, so it exists even when a static initialiser of another translation
    // unit asks for it. The transparent comparator allows lookup by string_view without building a
    // string.
    static std::map<std::string, TypeInfo*, std::less<>> by_name;
    return by_name;
}

// --- GameObject ---

void GameObject::SetActive(bool active) {
    if (active_self_ == active) return;
    // Stored before the scene is told, because the refresh reads this flag to work out the new
    // state.
    active_self_ = active;
    scene_->OnActivationChanged(*this);
}

Vec3 GameObject::PositionUnderParent() const {
    Vec3 p = local_position_;
    // Adds up local positions along the parent chain; rotation plays no part. With local x of 1, a
    // parent at 2 and a grandparent at 10, the world x is 13.
    for (GameObject* o = scene_->Get(parent_); o; o = scene_->Get(o->parent_)) p = p + o->local_position_;
    return p;
}

void GameObject::SetPositionUnderParent(Vec3 world) {
    GameObject* p = scene_->Get(parent_);
    // The inverse of PositionUnderParent: for a world x of 13 under a parent whose world x is 12,
    // the local x becomes 1. If the parent no longer resolves, the world position is stored as it
    // is.
    local_position_ = p ? world - p->position() : world;
}

void GameObject::SetParent(ObjectRef parent, bool keep_world_position) {
    // Taken before the parent changes, since position() depends on it. An object at world x 5
    // moved under a parent at 3 gets local x 2; without keeping the world position its local 5
    // stays and its world x becomes 8.
    const Vec3 world = position();
    scene_->Reparent(*this, parent);
    if (keep_world_position) SetPosition(world);
}

ObjectRef GameObject::FindChild(std::string_view name) const {
    for (ObjectId child : children_)
        if (GameObject* c = scene_->Get(child); c && c->name() == name) return c->ref();
    return {};
}

// --- Component ---

GameObject& Component::gameObject() const {
    // Needs a component that is attached to an object not yet released. This still holds inside
    // OnDestroy, as a flush releases objects after running their hooks.
    GameObject* o = scene_ ? scene_->Get(object_) : nullptr;
    assert(o && "component without a live object");
    return *o;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Cleared here so that the flag is right even without a scene. Turning on leaves it to the
    // scene, which also knows whether the object is active.
    if (!on) active_and_enabled_ = false;
    // Before attachment there is no scene and just the flag changes; Attach reads it later.
    if (scene_) scene_->OnComponentEnabledChanged(*this);
}

bool Component::CallMethod(std::string_view method) {
    // Methods are found by name in the type's table; an unknown name returns false and calls
    // nothing.
    auto it = type_->methods.find(method);
    if (it == type_->methods.end()) return false;
    it->second(*this);
    return true;
}

// --- Scene ---

Scene::Scene(World* world) : world_(world) {
    objects_.emplace_back();  // slot 0 stays empty: a zero handle is null
    components_.emplace_back();
}

// Runs while the tables and lists still exist, so OnDisable and OnDestroy hooks can still use the
// scene.
Scene::~Scene() { DestroyAll(); }

ObjectId Scene::NewObjectSlot(SharedText name) {
    uint32_t index;
    if (!free_objects_.empty()) {
        // The slot freed last is reused first. Its generation was raised on release, so the new id
        // differs from those its earlier occupants had.
        index = free_objects_.back();
        free_objects_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    // Taken after any emplace_back, which may move the slots. The objects themselves sit behind
    // unique_ptr and keep their addresses.
    ObjectSlot& s = objects_[index];
    const ObjectId id{index, s.generation};
    s.object = std::make_unique<GameObject>(*this, id, std::move(name));
    ++live_objects_;
    return id;
}

// Takes ownership and returns the handle, which the caller must store in id_. type_ must already
// be set, because the slot records it.
ComponentId Scene::NewComponentSlot(std::unique_ptr<Component> component) {
    uint32_t index;
    if (!free_components_.empty()) {
        index = free_components_.back();
        free_components_.pop_back();
    } else {
        index = static_cast<uint32_t>(components_.size());
        components_.emplace_back();
    }
    ComponentSlot& s = components_[index];
    component->scene_ = this;
    component->creation_order_ = ++components_made_;
    s.type = component->type_;
    s.component = std::move(component);
    return ComponentId{index, s.generation};
}

GameObject& Scene::CreateObject(std::string name, ObjectRef parent) {
    GameObject& o = *Get(NewObjectSlot(SharedText(std::move(name))));
    GameObject* p = Get(parent.id());
    // A child of a template is itself a template. The active flag is set directly, without hooks,
    // since the new object has no components yet.
    if (p) {
        o.parent_ = p->id();
        p->children_.push_back(o.id());
        o.is_template_ = p->is_template_;
    }
    o.active_in_hierarchy_ = !o.is_template_ && (!p || p->active_in_hierarchy_);
    return o;
}

GameObject& Scene::CreateTemplate(std::string name) {
    GameObject& o = *Get(NewObjectSlot(SharedText(std::move(name))));
    // RefreshHierarchy keeps a template inactive whatever its own flag says, so components
    // attached to it do not wake.
    o.is_template_ = true;
    o.active_in_hierarchy_ = false;
    return o;
}

void Scene::Attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type) {
    // Kept because ownership moves into the slot below; the component's address does not change
    // with the move.
    Component& c = *component;
    c.type_ = &type;
    c.object_ = object.id();
    c.id_ = NewComponentSlot(std::move(component));
    c.awoken_ = c.started_ = c.running_ = c.destroyed_ = c.ticking_ = false;
    c.active_and_enabled_ = c.enabled_ && object.active_in_hierarchy_;
    c.waiting_routines_ = 0;
    object.components_.push_back(c.id_);
    // Listed before Awake, so a query by type made from that hook already finds the component.
    AddToLists(c);
    // On an inactive object the component stays asleep until Wake reaches it. On an active one
    // Awake runs even if the component is disabled; Awake may also change enabled_, so it is read
    // afterwards.
    if (object.active_in_hierarchy_) {
        c.awoken_ = true;
        c.Awake();
        if (Get(c.id_) && c.enabled_ && !c.destroyed_) EnableComponent(c);
    }
}

void Scene::AddToLists(Component& c) {
    // Each component goes into its type's list, and into one frame list for each hook bit its type
    // has: a type with Update and FixedUpdate gets two entries. The stored pointer spares a lookup
    // per frame, and the handle tells whether the entry is dead.
    by_type_[c.type_].push_back(c.id_);
    const uint32_t hooks = c.type_->hooks;
    if (hooks & kHookUpdate) update_list_.push_back({&c, c.id_});
    if (hooks & kHookLateUpdate) late_update_list_.push_back({&c, c.id_});
    if (hooks & kHookFixedUpdate) fixed_update_list_.push_back({&c, c.id_});
}

Component& Scene::AddComponent(GameObject& object, const TypeInfo& type) {
    assert(type.create && "type cannot be created by name");
    std::unique_ptr<Component> c = type.create();
    Component& ref = *c;
    Attach(object, std::move(c), type);
    return ref;
}

// Sets running_ before OnEnable, so enabling again from within that hook returns at once. On the
// first enabling a component does not tick until its start is done; on later ones it ticks
// immediately.
void Scene::EnableComponent(Component& c) {
    if (c.running_) return;
    c.running_ = true;
    c.ticking_ = c.started_ && !c.destroyed_;
    c.OnEnable();
    if (c.started_) return;
    // A type with no Start and no per-frame hook would start with nothing to run: no need to queue.
    if (c.type_->hooks & kNoStartOrFrameHooks) {
        c.started_ = true;
        // Computed again because OnEnable may have disabled the component.
        c.ticking_ = c.running_ && !c.destroyed_;
    } else {
        pending_start_.push_back(c.id_);
    }
}

// Has no effect on a component that is not running, so OnDisable pairs with an earlier OnEnable.
// The flags drop first, which makes a nested call from OnDisable return at once.
void Scene::DisableComponent(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    c.ticking_ = false;
    c.OnDisable();
}

void Scene::Wake(GameObject& object) {
    // Snapshot: a hook may add components to this object.
    const IdSnapshot ids(object.components_);
    for (ComponentId id : ids) {
        Component* c = Get(id);
        // An earlier hook in this loop may have deactivated the object; the remaining components
        // then stay as they are.
        if (!c || c->destroyed_ || !object.active_in_hierarchy_) continue;
        // Set before the call so that Awake runs once, even if the hook leads back here. Later
        // activations go straight to enabling.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (Get(id) && c->enabled_ && object.active_in_hierarchy_) EnableComponent(*c);
    }
}

void Scene::Sleep(GameObject& object, bool destroying) {
    const IdSnapshot ids(object.components_);
    // An object already queued for destruction counts as being destroyed, even when it is put to
    // sleep by a plain deactivation.
    destroying = destroying || object.destroy_requested_;
    for (ComponentId id : ids)
        if (Component* c = Get(id)) {
            DisableComponent(*c);
            // An inactive object runs no routines. A destroyed one needs no stop: its waits are dropped
            // when they come due and find their owner gone.
            if (!destroying) c->StopAllRoutines();
        }
}

// Settles the flags of the subtree without running any hook and collects the objects that changed,
// parents before children. An object is active when its parent chain and its own flag allow it:
// under a reactivated parent, a child with active_self_ false stays inactive and enters neither
// list.
void Scene::RefreshHierarchy(GameObject& object, bool parent_active, std::vector<GameObject*>& woke,
                             std::vector<GameObject*>& slept) {
    const bool now = !object.is_template_ && parent_active && object.active_self_;
    if (now != object.active_in_hierarchy_) {
        object.active_in_hierarchy_ = now;
        for (ComponentId id : object.components_)
            if (Component* c = Get(id)) c->active_and_enabled_ = now && c->enabled_ && !c->destroyed_;
        (now ? woke : slept).push_back(&object);
    }
    for (ObjectId child : object.children_)
        if (GameObject* c = Get(child)) RefreshHierarchy(*c, now, woke, slept);
}

void Scene::OnActivationChanged(GameObject& object) {
    GameObject* p = Get(object.parent_);
    std::vector<GameObject*> woke, slept;
    // An object whose parent is null counts as having an active parent. All flags are final before
    // the first hook runs, so hooks see the new state of the whole subtree.
    RefreshHierarchy(object, p ? p->active_in_hierarchy_ : true, woke, slept);
    for (GameObject* o : slept) Sleep(*o);
    // A hook run by this loop or the one above may have switched the object off again, so its flag
    // is checked once more.
    for (GameObject* o : woke)
        if (o->active_in_hierarchy_) Wake(*o);
}

void Scene::OnComponentEnabledChanged(Component& c) {
    GameObject* o = Get(c.object_);
    if (!o || c.destroyed_) return;
    // Recomputed from both conditions: an enabled component on an inactive object is not active,
    // and its hooks wait for Wake.
    c.active_and_enabled_ = c.enabled_ && o->active_in_hierarchy_;
    if (c.enabled_ && o->active_in_hierarchy_) {
        // Reached when, for example, an earlier component's Awake enables a later one that Wake
        // has not come to yet. Wake then finds awoken_ set and does not call Awake twice.
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void Scene::Reparent(GameObject& object, ObjectRef parent) {
    if (GameObject* old = Get(object.parent_)) old->children_.Erase(object.id());
    GameObject* p = Get(parent.id());
    for (GameObject* a = p; a; a = Get(a->parent_))
        if (a == &object) return;  // refusing to make an object its own ancestor
    object.parent_ = p ? p->id() : ObjectId{};
    if (p) p->children_.push_back(object.id());
    // The new parent may be active where the old one was not, or the reverse. Hooks run just for
    // objects whose state flips.
    OnActivationChanged(object);
}

// --- copying ---

namespace {
// The copy of `from`, if the copied tree has one. Copies are small as a rule: a short list is
// scanned; a long one has been sorted by source for a binary search.
template <class Id>
const Id* CopyOf(const std::vector<std::pair<Id, Id>>& pairs, bool sorted, Id from) {
    // Index in the high half and generation in the low half give the same order as SortBySource,
    // which the binary search depends on. Index 5 with generation 2 sorts after index 4 with any
    // generation.
    auto key = [](Id id) { return (uint64_t(id.index) << 32) | id.generation; };
    if (!sorted) {
        for (const auto& [source, copy] : pairs)
            if (source == from) return &copy;
        return nullptr;
    }
    // Finds the first source not less than `from`, which may be a different one, so equality is
    // tested before its copy is returned.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key(from),
                               [&key](const std::pair<Id, Id>& p, uint64_t k) { return key(p.first) < k; });
    return it != pairs.end() && it->first == from ? &it->second : nullptr;
}

template <class Id>
void SortBySource(std::vector<std::pair<Id, Id>>& pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const std::pair<Id, Id>& a, const std::pair<Id, Id>& b) {
        return a.first.index != b.first.index ? a.first.index < b.first.index
                                               : a.first.generation < b.first.generation;
    });
}

// Up to 16 pairs are scanned, 17 or more are searched. Instantiate sorts by the same limit that
// Redirect uses to choose its search, so the two must stay in step.
constexpr size_t kScanLimit = 16;

// Points references inside a copied tree at the copies. It keeps references to the pair lists,
// which must outlive it and must be sorted before use if they exceed kScanLimit.
class Redirect : public ReferenceVisitor {
public:
    Redirect(Scene& scene, const std::vector<std::pair<ObjectId, ObjectId>>& objects,
             const std::vector<std::pair<ComponentId, ComponentId>>& components)
        : scene_(scene),
          objects_(objects),
          components_(components),
          objects_sorted_(objects.size() > kScanLimit),
          components_sorted_(components.size() > kScanLimit) {}
    void Field(std::string_view, ObjectRef& ref) override {
        if (!ref.id()) return;
        // A target outside the copied tree has no pair and stays as it is. A copy thus refers to
        // its own child where the source referred to its child, but shares an outside object with
        // the source.
        if (const ObjectId* to = CopyOf(objects_, objects_sorted_, ref.id())) ref = ObjectRef(scene_, *to);
    }
    void ComponentField(std::string_view, ComponentRefBase& ref, ComponentTypeTest) override {
        if (!ref.id()) return;
        if (const ComponentId* to = CopyOf(components_, components_sorted_, ref.id())) ref.Set(&scene_, *to);
    }
    using ReferenceVisitor::Field;

private:
    Scene& scene_;
    const std::vector<std::pair<ObjectId, ObjectId>>& objects_;
    const std::vector<std::pair<ComponentId, ComponentId>>& components_;
    bool objects_sorted_, components_sorted_;
};
}  // namespace

// Copies the object, its components and then its children depth first, noting each source and copy
// in `map`. No hooks run and references still name the sources; Instantiate handles both
// afterwards. The caller adds the returned id to the new parent's child list. is_template_ is not
// carried over, so a copied template can become active.
ObjectId Scene::CopyTree(const GameObject& source, ObjectId new_parent, CopyMap& map) {
    const ObjectId id = NewObjectSlot(source.name_);
    GameObject& o = *Get(id);
    o.tag_ = source.tag_;
    o.layer_ = source.layer_;
    o.active_self_ = source.active_self_;
    o.local_position_ = source.local_position_;
    o.rotation_ = source.rotation_;
    o.parent_ = new_parent;
    map.objects.emplace_back(source.id_, id);
    o.components_.reserve(source.components_.size());
    for (ComponentId cid : source.components_) {
        const Component* src = Get(cid);
        // Components already destroyed, or of a type without a clone function, are left out of the
        // copy.
        if (!src || src->destroyed_ || !src->type_->clone) continue;
        std::unique_ptr<Component> copy = src->type_->clone(*src);
        Component& c = *copy;
        // Ownership and lifecycle fields are set anew whatever clone left in them. type_ comes
        // before NewComponentSlot, which reads it; enabled_ is kept as cloned.
        c.type_ = src->type_;
        c.object_ = id;
        c.id_ = NewComponentSlot(std::move(copy));
        c.awoken_ = c.started_ = c.running_ = c.destroyed_ = c.ticking_ = false;
        c.active_and_enabled_ = false;  // the copy's object is not active until its hierarchy is refreshed
        c.waiting_routines_ = 0;        // the source's waits stay the source's
        o.components_.push_back(c.id_);
        map.components.emplace_back(cid, c.id_);
        AddToLists(c);
    }
    if (!source.children_.empty()) {
        // The source's list is copied: a clone may have reached the source and changed it.
        const std::vector<ObjectId> source_children(source.children_.begin(), source.children_.end());
        Get(id)->children_.reserve(source_children.size());
        for (ObjectId child : source_children)
            if (const GameObject* c = Get(child)) {
                const ObjectId copy = CopyTree(*c, id, map);
                Get(id)->children_.push_back(copy);
            }
    }
    return id;
}

ObjectRef Scene::Instantiate(ObjectRef source_ref, std::optional<Vec3> position, ObjectRef parent) {
    // A source that no longer resolves gives a null reference and creates nothing.
    const GameObject* source = Get(source_ref.id());
    if (!source) return {};
    // The scratch is this call's; a copy made while this one is being made finds it empty.
    CopyMap map = std::move(copy_map_);
    // A moved-from vector has unspecified contents, so the lists are cleared rather than assumed
    // empty.
    map.objects.clear();
    map.components.clear();
    GameObject* p = Get(parent.id());
    const ObjectId root_id = CopyTree(*source, p ? p->id() : ObjectId{}, map);
    GameObject& root = *Get(root_id);
    if (p) p->children_.push_back(root_id);
    // The position is in world space, hence after the parent is set. Under a parent at x 10,
    // asking for 4 stores local -6; with no position given, a source's local 1 is kept and lands
    // at world 11.
    if (position) root.SetPosition(*position);

    if (map.objects.size() > kScanLimit) SortBySource(map.objects);
    if (map.components.size() > kScanLimit) SortBySource(map.components);
    Redirect redirect(*this, map.objects, map.components);
    // Done before any hook runs, so Awake already sees references to the copies.
    for (const auto& [from, to] : map.components) Get(to)->Fields(redirect);  // any order will do
    map.objects.clear();
    map.components.clear();
    // Handed back before the hooks below, so a copy made from Awake can reuse the storage.
    copy_map_ = std::move(map);

    std::vector<GameObject*> woke = std::move(woke_scratch_), slept = std::move(slept_scratch_);
    woke.clear();
    slept.clear();
    // Every copied object starts inactive, so this can fill `woke` but leaves `slept` empty.
    RefreshHierarchy(root, p ? p->active_in_hierarchy_ : true, woke, slept);
    for (GameObject* o : woke)
        if (o->active_in_hierarchy_) Wake(*o);
    woke.clear();
    woke_scratch_ = std::move(woke);
    slept_scratch_ = std::move(slept);
    return ObjectRef(*this, root_id);
}

// --- destruction ---

void Scene::Destroy(ObjectRef object) {
    GameObject* o = Get(object.id());
    if (!o || o->destroy_requested_) return;
    // The object still resolves and keeps running until the next flush. The mark makes a second
    // request do nothing.
    o->destroy_requested_ = true;
    destroy_objects_.push_back(o->id());
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_) return;
    // The same component may be queued twice before a flush; the second entry no longer resolves
    // once the first has been handled.
    destroy_components_.push_back(component.id_);
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // Parents come before their descendants, so hooks run over this list reach the root first.
    out.push_back(&root);
    for (ObjectId child : root.children_)
        if (GameObject* c = Get(child)) CollectSubtree(*c, out);
}

void Scene::ReleaseComponentSlot(Component& c) {
    // Type and index are read before the reset, which frees `c`.
    const TypeInfo* type = c.type_;
    if (std::find(dirty_types_.begin(), dirty_types_.end(), type) == dirty_types_.end())
        dirty_types_.push_back(type);
    dirty_hooks_ |= type->hooks;
    // Tells a RunHook pass in progress that its stored pointers may no longer be good.
    ++frees_;
    const uint32_t index = c.id_.index;
    ComponentSlot& s = components_[index];
    s.component.reset();
    s.type = nullptr;
    // Makes existing handles stale: one holding generation 3 fails once the slot is at 4, even
    // after the slot has a new occupant.
    ++s.generation;
    free_components_.push_back(index);
}

void Scene::ReleaseObject(GameObject& object) {
    for (ComponentId cid : object.components_) {
        ComponentSlot& s = components_[cid.index];
        // Checks the slot itself, so an id whose component was already released does not free the
        // slot's next occupant.
        if (s.generation != cid.generation || !s.component) continue;
        ReleaseComponentSlot(*s.component);
    }
    ObjectSlot& s = objects_[object.id_.index];
    ++s.generation;
    free_objects_.push_back(object.id_.index);
    --live_objects_;
    // Comes last because `object` is destroyed here and its id is read above.
    s.object.reset();
}

void Scene::FlushDestroyed() {
    if (destroy_objects_.empty() && destroy_components_.empty()) {
        // A flush called from a hook of an outer flush can find both queues empty while the outer
        // one has already freed components; their list entries are dropped now.
        if (!dirty_types_.empty()) CompactLists();
        return;
    }
    // Hooks may ask for more destruction; keep going until nothing is left. The lists taken are
    // this call's (a flush from a hook finds them gone and takes its own).
    std::vector<GameObject*> subtree = std::move(subtree_);
    std::vector<ComponentId> comps = std::move(destroy_components_pass_);
    std::vector<ObjectId> roots = std::move(destroy_objects_pass_);
    while (!destroy_objects_.empty() || !destroy_components_.empty()) {
        comps.clear();
        // The swap leaves the queue empty, so requests made by the hooks below collect there for
        // the next round.
        comps.swap(destroy_components_);
        for (ComponentId id : comps) {
            Component* c = Get(id);
            if (!c || c->destroyed_) continue;
            DisableComponent(*c);
            // Marked before OnDestroy, so a flush nested in that hook passes over this component.
            c->destroyed_ = true;
            c->ticking_ = false;
            c->active_and_enabled_ = false;
            if (c->awoken_) c->OnDestroy();
            if (GameObject* o = Get(c->object_)) o->components_.Erase(id);
            ReleaseComponentSlot(*c);
        }
        roots.clear();
        roots.swap(destroy_objects_);
        for (ObjectId id : roots) {
            GameObject* root = Get(id);
            if (!root) continue;
            subtree.clear();
            CollectSubtree(*root, subtree);
            // Every OnDisable in the subtree runs before the first OnDestroy, and nothing is freed
            // until both passes are done.
            for (GameObject* o : subtree) Sleep(*o, true);
            for (GameObject* o : subtree)
                for (ComponentId cid : o->components_)
                    if (Component* c = Get(cid); c && !c->destroyed_) {
                        c->destroyed_ = true;
                        c->ticking_ = false;
                        c->active_and_enabled_ = false;
                        if (c->awoken_) c->OnDestroy();  // never-woken components have nothing to undo
                    }
            // The hooks may have flushed or changed the hierarchy, so the root is resolved and its
            // subtree collected again before anything is released.
            root = Get(id);
            if (!root) continue;
            // Just the root is unlinked from its parent; the objects below it are released
            // together with it.
            if (GameObject* parent = Get(root->parent_)) parent->children_.Erase(id);
            subtree.clear();
            CollectSubtree(*root, subtree);
            for (GameObject* o : subtree) ReleaseObject(*o);
        }
    }
    subtree.clear();
    comps.clear();
    roots.clear();
    subtree_ = std::move(subtree);
    destroy_components_pass_ = std::move(comps);
    destroy_objects_pass_ = std::move(roots);
    if (!dirty_types_.empty()) CompactLists();
}

void Scene::CompactLists() {
    // One pass over each list that lost something, keeping the order of the rest.
    auto dead = [this](ComponentId id) { return components_[id.index].generation != id.generation; };
    // Compares generations, so an entry for an old occupant goes while one for a newer component
    // in the same slot stays.
    auto dead_entry = [&dead](const HookEntry& e) { return dead(e.id); };
    if (dirty_hooks_ & kHookUpdate) std::erase_if(update_list_, dead_entry);
    if (dirty_hooks_ & kHookLateUpdate) std::erase_if(late_update_list_, dead_entry);
    if (dirty_hooks_ & kHookFixedUpdate) std::erase_if(fixed_update_list_, dead_entry);
    // Filtered on every compaction, since any type may have components waiting to start.
    std::erase_if(pending_start_, dead);
    for (const TypeInfo* type : dirty_types_)
        if (auto it = by_type_.find(type); it != by_type_.end()) std::erase_if(it->second, dead);
    dirty_types_.clear();
    dirty_hooks_ = 0;
}

void Scene::DestroyAll() {
    // Queues the parentless objects, templates included; their descendants go with them in the
    // flush.
    for (size_t i = 1; i < objects_.size(); ++i)
        if (objects_[i].object && !objects_[i].object->parent_) Destroy(objects_[i].object->ref());
    FlushDestroyed();
}

// --- queries ---

const std::vector<ComponentId>& Scene::ComponentsOfType(const TypeInfo& type) const { return by_type_[&type]; }

ObjectRef Scene::FindByName(std::string_view name) const {
    // Searches in slot order, which is not creation order once slots are reused, and returns the
    // first match. Inactive objects are passed over, and so are templates.
    for (size_t i = 1; i < objects_.size(); ++i) {
        const GameObject* o = objects_[i].object.get();
        if (o && o->active_in_hierarchy_ && o->name_ == name) return o->ref();
    }
    return {};
}

std::vector<ObjectRef> Scene::Roots() const {
    std::vector<ObjectRef> out;
    for (size_t i = 1; i < objects_.size(); ++i) {
        const GameObject* o = objects_[i].object.get();
        // Inactive roots are included; templates are not.
        if (o && !o->parent_ && !o->is_template_) out.push_back(o->ref());
    }
    return out;
}

// --- frame hooks ---

void Scene::RunPendingStarts() {
    // Starts may create objects whose starts wait for the next call.
    std::vector<ComponentId> pending = std::move(pending_pass_);
    pending.clear();
    // Gives pending_start_ the empty buffer, so components queued by the Start calls below are not
    // picked up in this pass.
    pending.swap(pending_start_);
    for (ComponentId id : pending) {
        Component* c = Get(id);
        // Disabling and enabling before the first start queues a component twice; the second entry
        // is dropped here.
        if (!c || c->started_ || c->destroyed_) continue;
        if (!c->isActiveAndEnabled()) {
            continue;  // started when it is enabled again
        }
        c->started_ = true;
        // Set before Start, so a component that disables itself there has the flag cleared again.
        c->ticking_ = c->running_ && !c->destroyed_;
        c->Start();
    }
    pending.clear();
    pending_pass_ = std::move(pending);
}

template <void (Component::*hook)()>
void Scene::RunHook(std::vector<HookEntry>& list) {
    // Components added during the pass wait for the next one. The flush that frees components also
    // drops their entries, so the pointers hold; should anything be freed during the pass before its
    // entries are gone, the rest of the pass trusts handles only.
    const size_t count = list.size();
    const uint64_t frees = frees_;
    // `count` keeps out entries appended during the pass; the size test covers a list that a flush
    // from a hook has shortened.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = frees == frees_ ? list[i].component : Get(list[i].id);
        assert(c == Get(list[i].id) && "a hook entry's pointer outlived its component");
        if (!c || !c->ticking_) continue;  // started, running, not destroyed
        (c->*hook)();
    }
}

void Scene::RunFixedUpdate() { RunHook<&Component::FixedUpdate>(fixed_update_list_); }
void Scene::RunUpdate() { RunHook<&Component::Update>(update_list_); }
void Scene::RunLateUpdate() { RunHook<&Component::LateUpdate>(late_update_list_); }

void Scene::BroadcastFocus(bool has_focus) {
    // Ids are gathered first because a hook may add components and so reallocate the slot table.
    // running_ is tested again before each call, so one disabled by an earlier OnFocus is not
    // told.
    std::vector<ComponentId> ids;
    for (size_t i = 1; i < components_.size(); ++i)
        if (Component* c = components_[i].component.get(); c && c->running_) ids.push_back(c->id_);
    for (ComponentId id : ids)
        if (Component* c = Get(id); c && c->running_) c->OnFocus(has_focus);
}

}  // namespace engine

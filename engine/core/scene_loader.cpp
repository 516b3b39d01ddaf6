/*
 * Turns a scene's JSON into live objects and components, and writes a component's fields back out
 * as JSON. Loading runs in passes over one Builder: Create makes the whole tree inactive and
 * records ids, ApplyFields then fills fields through a visitor that resolves "@id" references, and
 * WakeRoots switches the roots on last. The passes must keep that order, since a reference may
 * name something that stands later in the file. Errors travel as exceptions up to the public load
 * functions, which destroy what was built and return the message in the result.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/system/content.h"

namespace engine {
namespace {

using nlohmann::json;

// Carries a message meant for whoever edits the content. The load functions catch it as
// std::exception, together with the JSON library's own errors.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A scene file is content anyone can edit: bounds that no real scene comes near keep a bad one from
// taking the game down with it.
constexpr int kMaxObjectDepth = 64;      // parents above an object
// The chain may hold 16 names; following a 17th prefab on the same branch is refused.
constexpr size_t kMaxPrefabDepth = 16;   // prefabs inside prefabs along one branch
// Limits width, which the depth bounds do not: sixteen prefabs, each but the last holding the next
// one twice, would ask for 65535 objects.
constexpr size_t kMaxObjects = 20000;    // objects one file may build, prefabs included

// A float field: the number as a float, refused when it is too large for one.
float FiniteFloat(const json& j, const std::string& what) {
    // JSON numbers are held as doubles, so 1e39 parses well but becomes infinity as a float; the
    // test has to come after the conversion. A value that is not a number throws from get itself.
    const auto f = j.get<float>();
    if (!std::isfinite(f)) throw LoadError(what + " is too large a number");
    return f;
}

// Accepts #rrggbb and #rrggbbaa, in either letter case. "#ff8000" gives 255, 128, 0 with alpha
// left at 255. On failure `out` keeps its old value, because it is written only after every byte
// has parsed.
bool ParseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Reads two hex digits starting at `at`: for "8f", v is 8 after the first, then 0x80 | 15 =
    // 143. The length test above keeps at + 1 inside the string.
    auto byte = [&](size_t at, uint8_t& b) {
        unsigned v = 0;
        for (size_t i = at; i < at + 2; ++i) {
            const char c = s[i];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
            else return false;
        }
        b = static_cast<uint8_t>(v);
        return true;
    };
    // Alpha is parsed only for the nine-character form, so the shorter one is opaque.
    uint8_t r, g, b, a = 255;
    if (!byte(1, r) || !byte(3, g) || !byte(5, b) || (s.size() == 9 && !byte(7, a))) return false;
    out = Color::FromRgba8(r, g, b, a);
    return true;
}

// Sets a component's fields from a JSON object, through its field list.
class JsonFieldReader : public FieldVisitor {
public:
    // The JSON is borrowed, not copied, and so are the id maps: all must outlive the reader. The
    // ids have to be complete by now, because references are looked up as soon as their field is
    // visited.
    JsonFieldReader(const json& fields, std::string where, const SceneLoadResult& ids, Scene& scene)
        : where_(std::move(where)), ids_(ids), scene_(scene) {
        levels_.push_back({&fields, {}, nullptr, 0});
    }

    // To be called once the component has visited its fields. Records check themselves when they
    // end; this does the same for the outermost object, which no EndRecord closes.
    void Finish() { CheckUnused(levels_.back()); }

    // As in the other overloads, a key missing from the JSON leaves the component's own default in
    // place.
    void Field(std::string_view name, bool& v) override {
        if (const json* j = Find(name)) v = Expect(*j, j->is_boolean(), name, "true or false").get<bool>();
    }
    void Field(std::string_view name, int32_t& v) override {
        if (const json* j = Find(name)) v = Int32(Expect(*j, j->is_number_integer(), name, "a whole number"), name);
    }
    void Field(std::string_view name, float& v) override {
        if (const json* j = Find(name)) v = Finite(Expect(*j, j->is_number(), name, "a number"), name);
    }
    void Field(std::string_view name, double& v) override {
        if (const json* j = Find(name)) {
            v = Expect(*j, j->is_number(), name, "a number").get<double>();
            if (!std::isfinite(v)) Fail(name, "is too large a number");
        }
    }
    void Field(std::string_view name, std::string& v) override {
        if (const json* j = Find(name)) v = Expect(*j, j->is_string(), name, "a string").get<std::string>();
    }
    void Field(std::string_view name, Vec2& v) override {
        if (const json* j = Find(name)) {
            const auto f = Numbers(*j, name, 2, 2);
            v = {f[0], f[1]};
        }
    }
    // Two numbers are enough: [3, 4] gives (3, 4, 0).
    void Field(std::string_view name, Vec3& v) override {
        if (const json* j = Find(name)) {
            const auto f = Numbers(*j, name, 2, 3);
            v = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
        }
    }
    // Takes either a hex string or three to four floats, which are used as written, so [1, 0.5, 0]
    // is the colour with alpha 1.
    void Field(std::string_view name, Color& v) override {
        const json* j = Find(name);
        if (!j) return;
        if (j->is_string()) {
            if (!ParseHexColor(j->get<std::string>(), v)) Fail(name, "is not a #rrggbb or #rrggbbaa colour");
            return;
        }
        const auto f = Numbers(*j, name, 3, 4);
        v = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
    }
    void Field(std::string_view name, ObjectRef& v) override {
        const json* j = Find(name);
        if (!j) return;
        if (j->is_null()) {
            v = {};
            return;
        }
        const std::string id = RefId(*j, name);
        auto it = ids_.object_ids.find(id);
        // Fail never returns, which is why `it` can be used on the next line without an else.
        if (it == ids_.object_ids.end()) Fail(name, "names no object '" + id + "'");
        v = ObjectRef(scene_, it->second);
    }
    // An "@id" may name the component itself or the object that carries it. Register keeps ids
    // unique across both maps, so the order of the two lookups cannot change the answer.
    void ComponentField(std::string_view name, ComponentRefBase& v, ComponentTypeTest is_type) override {
        const json* j = Find(name);
        if (!j) return;
        if (j->is_null()) {
            v.Set(nullptr, {});
            return;
        }
        const std::string id = RefId(*j, name);
        if (auto it = ids_.component_ids.find(id); it != ids_.component_ids.end()) {
            // An id that names a component is final: a wrong type is an error, and the component's
            // siblings are not tried instead.
            if (!is_type(scene_.Get(it->second))) Fail(name, "'" + id + "' is a component of another type");
            v.Set(&scene_, it->second);
            return;
        }
        if (auto it = ids_.object_ids.find(id); it != ids_.object_ids.end()) {
            // The first component that passes the type test wins, in the object's own order. To
            // point at a later one of the same type, the file has to give that component an id.
            for (ComponentId cid : scene_.Get(it->second)->components())
                if (is_type(scene_.Get(cid))) {
                    v.Set(&scene_, cid);
                    return;
                }
            Fail(name, "object '" + id + "' has no component of the field's type");
        }
        Fail(name, "names nothing called '" + id + "'");
    }
    // Takes a number, or a name whose position in `names` becomes the value: the third name gives
    // 2. Without a name table only a number is accepted.
    void EnumField(std::string_view name, int32_t& v, const char* const* names, int count) override {
        const json* j = Find(name);
        if (!j) return;
        if (j->is_number_integer()) {
            v = Int32(*j, name);
            return;
        }
        if (j->is_string() && names) {
            const std::string s = j->get<std::string>();
            for (int i = 0; i < count; ++i)
                if (s == names[i]) {
                    v = i;
                    return;
                }
            Fail(name, "has no value called '" + s + "'");
        }
        Fail(name, "should be a number or a value's name");
    }
    // Reports the JSON's length through `size` and opens a level for the list. False means the key
    // is absent; no level was pushed then, so EndList must not be called.
    bool BeginList(std::string_view name, size_t& size) override {
        const json* j = Find(name);
        if (!j) return false;
        Expect(*j, j->is_array(), name, "a list");
        size = j->size();
        levels_.push_back({j, {}, nullptr, 0});
        return true;
    }
    // Must come before the element is read: it sets what an empty field name refers to. A record
    // inside a list is then opened by BeginRecord with an empty name, which pushes that element as
    // the next level.
    void BeginElement(size_t index) override {
        Level& l = levels_.back();
        l.element = &(*l.node)[index];
        l.index = index;
    }
    // A list has no keys, so there is nothing to check for leftovers.
    void EndList() override { levels_.pop_back(); }
    bool BeginRecord(std::string_view name) override {
        const json* j = Find(name);
        if (!j) return false;
        Expect(*j, j->is_object(), name, "an object of fields");
        levels_.push_back({j, {}, nullptr, 0});
        return true;
    }
    // The check needs the level's `used` set, so it goes before the pop.
    void EndRecord() override {
        CheckUnused(levels_.back());
        levels_.pop_back();
    }
    using FieldVisitor::Field;

private:
    // One open JSON container. `used` gathers the keys that were asked for, and what remains at
    // the end is reported as unknown.
    struct Level {
        const json* node;
        std::set<std::string, std::less<>> used;
        const json* element;  // lists: the element being read
        size_t index;
    };

    const json* Find(std::string_view name) {
        Level& l = levels_.back();
        // An empty name means the current list element; it is null until BeginElement has been
        // called on this level.
        if (name.empty()) return l.element;
        if (!l.node->is_object()) return nullptr;
        auto it = l.node->find(std::string(name));
        if (it == l.node->end()) return nullptr;
        // Marked as used on being found, before its value is checked.
        l.used.insert(std::string(name));
        return &*it;
    }
    [[noreturn]] void Fail(std::string_view name, const std::string& what) const {
        throw LoadError(where_ + ": field '" + std::string(name.empty() ? "[element]" : name) + "' " + what);
    }
    const json& Expect(const json& j, bool ok, std::string_view name, const char* kind) const {
        if (!ok) Fail(name, std::string("should be ") + kind);
        return j;
    }
    // The result holds between `min` and `max` numbers, so callers may index up to min - 1 without
    // a test and check the size for the rest.
    std::vector<float> Numbers(const json& j, std::string_view name, size_t min, size_t max) const {
        if (!j.is_array() || j.size() < min || j.size() > max) Fail(name, "should be a list of numbers");
        std::vector<float> out;
        for (const json& e : j) {
            if (!e.is_number()) Fail(name, "should be a list of numbers");
            out.push_back(Finite(e, name));
        }
        return out;
    }
    // A whole number as an int32; one beyond the range (unsigned ones too) is refused, never wrapped.
    int32_t Int32(const json& j, std::string_view name) const {
        // The parser stores non-negative whole numbers as unsigned, so these are compared as
        // uint64_t. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range
        // test.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > INT32_MAX
                                   : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
            Fail(name, "is out of the 32-bit range");
        return static_cast<int32_t>(j.get<int64_t>());
    }
    float Finite(const json& j, std::string_view name) const {
        const auto f = j.get<float>();
        if (!std::isfinite(f)) Fail(name, "is too large a number");
        return f;
    }
    // "@door" gives "door". A lone "@" is too short and is refused, as is a plain name without the
    // sign.
    std::string RefId(const json& j, std::string_view name) const {
        if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '@')
            Fail(name, "should be a reference \"@id\" or null");
        return j.get<std::string>().substr(1);
    }
    // Makes a misspelt field an error instead of a setting that silently does nothing.
    void CheckUnused(const Level& l) const {
        if (!l.node->is_object()) return;
        for (auto it = l.node->begin(); it != l.node->end(); ++it)
            if (!l.used.contains(it.key())) throw LoadError(where_ + ": unknown field '" + it.key() + "'");
    }

    std::string where_;
    const SceneLoadResult& ids_;
    Scene& scene_;
    std::vector<Level> levels_;
};

// Throws LoadError with the file's path in the message, for a file that cannot be opened as well
// as for one that does not parse.
json ReadJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A pipe or a device in the content folder would block the load or never end.
    if (!std::filesystem::is_regular_file(file, ec)) throw LoadError("cannot open " + file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError("cannot open " + file.string());
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw LoadError(file.string() + ": " + e.what());
    }
}

// Holds the state of one load: what has been built, and the settings put off until the whole tree
// exists. Create runs for each root, then ApplyFields and WakeRoots run once each.
class Builder {
public:
    Builder(Scene& scene, SceneLoadResult& result) : scene_(scene), result_(result) {}

    // Fields waiting for the second pass. `fields` points into the caller's document or into a
    // prefab held by `prefabs_`, so both must stay alive and unchanged until ApplyFields is done.
    // The component is owned through a pointer, so it stays put when the scene's slot array grows.
    struct Pending {
        Component* component;
        const json* fields;
        std::string where;
    };

    // First pass: objects and components exist, inactive, with their ids known.
    GameObject& Create(const json& spec, ObjectRef parent, bool as_template, int depth) {
        if (depth > kMaxObjectDepth)
            throw LoadError("objects nest deeper than " + std::to_string(kMaxObjectDepth) + ChainText());
        // Counted over the whole load, not per root; a prefab used twice counts twice.
        if (++objects_made_ > kMaxObjects)
            throw LoadError("the scene builds more than " + std::to_string(kMaxObjects) + " objects" + ChainText());
        // Resolve may add several names. They stay while this object's children are built and are
        // dropped at the end, so siblings may use the same prefab without looking like a cycle.
        const size_t chain_before = chain_.size();
        const json& o = Resolve(spec);
        if (!o.is_object()) throw LoadError("an object entry should be a JSON object");
        const std::string name = o.value("name", std::string("Object"));
        // Only the root of a template is made by CreateTemplate; the objects below it are ordinary
        // children of that root.
        GameObject& g = as_template && !parent ? scene_.CreateTemplate(name) : scene_.CreateObject(name, parent);
        // Recorded before anything below can throw. The caller gets the root only when Create
        // returns, so without this a root that failed halfway would be missed by the cleanup.
        if (!parent) roots_.push_back(g.ref());
        if (!parent && !as_template) g.SetActive(false);  // woken after every field is set
        // "active" is only noted down here, and keys handled elsewhere are let through by name;
        // the rest are errors.
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            if (key == "id") Register(result_.object_ids, it->get<std::string>(), g.id(), "object");
            else if (key == "tag") g.SetTag(it->get<std::string>());
            else if (key == "layer") {
                if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
                    throw LoadError("object '" + name + "': layer should be a whole number from 0 to 31");
                g.SetLayer(it->get<int>());
            } else if (key == "position") {
                if (!it->is_array() || it->size() < 2 || it->size() > 3)
                    throw LoadError("object '" + name + "': position needs 2 or 3 numbers");
                float p[3] = {0, 0, 0};
                for (size_t i = 0; i < it->size(); ++i) p[i] = FiniteFloat((*it)[i], "object '" + name + "': position");
                g.SetLocalPosition({p[0], p[1], p[2]});
            } else if (key == "rotation") g.SetRotation(FiniteFloat(*it, "object '" + name + "': rotation"));
            else if (key == "active") wanted_active_.push_back({g.id(), it->get<bool>()});
            else if (key != "name" && key != "components" && key != "children" && key != "comment")
                throw LoadError("object '" + name + "': unknown key '" + key + "'");
        }
        // Components are added in file order, which is also the order ComponentField searches.
        if (auto cs = o.find("components"); cs != o.end()) {
            for (const json& c : *cs) {
                const std::string type = c.value("type", std::string());
                const TypeInfo* info = TypeRegistry::Find(type);
                // A type may be registered without a create function; it cannot be built from a
                // file either.
                if (!info || !info->create)
                    throw LoadError("object '" + name + "': unknown component type '" + type + "'");
                Component& comp = scene_.AddComponent(g, *info);
                created_.push_back(comp.id());
                for (auto it = c.begin(); it != c.end(); ++it) {
                    const std::string& key = it.key();
                    if (key == "id") Register(result_.component_ids, it->get<std::string>(), comp.id(), "component");
                    else if (key == "enabled") enabled_.push_back({comp.id(), it->get<bool>()});
                    else if (key != "type" && key != "fields" && key != "comment")
                        throw LoadError("component " + type + " on '" + name + "': unknown key '" + key + "'");
                }
                // Kept for later because a field may refer to an object that comes further down in
                // the file.
                if (auto f = c.find("fields"); f != c.end()) pending_.push_back({&comp, &*f, type + " on '" + name + "'"});
            }
        }
        // Children are built while this object's prefab names are still in `chain_`, so a prefab
        // that holds itself at any level below is noticed.
        if (auto ch = o.find("children"); ch != o.end())
            for (const json& child : *ch) Create(child, g.ref(), as_template, depth + 1);
        chain_.resize(chain_before);
        return g;
    }

    // Second pass, in four steps that each finish for the whole load before the next begins:
    // fields, validation, enabled flags, active flags. No live root is awake yet.
    void ApplyFields() {
        for (const Pending& p : pending_) {
            JsonFieldReader reader(*p.fields, p.where, result_, scene_);
            p.component->Fields(reader);
            reader.Finish();
        }
        // Runs for every created component, also those without a "fields" entry, and only once all
        // fields are set, so a check may look at other components of the scene.
        for (ComponentId id : created_)
            if (Component* c = scene_.Get(id)) c->OnValidate();
        for (auto& [id, on] : enabled_)
            if (Component* c = scene_.Get(id)) c->SetEnabled(on);
        for (auto& [id, on] : wanted_active_)
            if (GameObject* g = scene_.Get(id)) {
                // A live root's flag is put aside for WakeRoots, since applying true here would
                // wake it ahead of the other settings. Children and templates take theirs at once.
                bool is_root_live = !g->parent() && !g->isTemplate();
                if (!is_root_live) g->SetActive(on);
                else root_active_[id] = on;
            }
    }

    // Switches on the live roots in file order. A root without an "active" key becomes active, and
    // one with false stays off. Earlier roots are activated while later ones are still inactive.
    void WakeRoots() {
        for (ObjectRef r : result_.objects) {
            auto it = root_active_.find(r.id());
            r->SetActive(it == root_active_.end() ? true : it->second);
        }
    }

    // Templates and live roots alike, including one whose build threw partway.
    const std::vector<ObjectRef>& roots() const { return roots_; }

private:
    // Follows prefab entries to the object they hold. The prefabs being built along the current branch
    // are kept in `chain_`, so that one which holds itself, directly or further down, is refused by name.
    const json& Resolve(const json& spec) {
        // A loop, because a prefab file may itself consist of just another prefab entry. The
        // result refers to `spec` or to a cached file, never to a temporary.
        const json* at = &spec;
        while (at->is_object() && at->contains("prefab")) {
            // Overrides beside the prefab's name are not supported, and are refused rather than
            // ignored.
            if (at->size() != 1) throw LoadError("a prefab entry holds only \"prefab\"");
            const json& named = (*at)["prefab"];
            if (!named.is_string()) throw LoadError("\"prefab\" should name a prefab file");
            const std::string name = named.get<std::string>();
            if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
                // The repeated name is added only for the message, which then reads a -> b -> a.
                chain_.push_back(name);
                throw LoadError("prefab '" + name + "' holds itself" + ChainText());
            }
            if (chain_.size() >= kMaxPrefabDepth) {
                chain_.push_back(name);
                throw LoadError("prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + ChainText());
            }
            chain_.push_back(name);
            // The cached JSON sits on the heap behind its pointer, so references into it stay
            // valid while more prefabs are loaded.
            auto& loaded = prefabs_[name];
            if (!loaded) {
                std::filesystem::path file;
                if (!Content::Resolve("prefabs/" + name + ".json", file))
                    throw LoadError("bad prefab name '" + name + "'");
                loaded = std::make_unique<json>(ReadJsonFile(file));
            }
            at = loaded.get();
        }
        return *at;
    }
    // " (prefabs a -> b -> c)" for the branch being built, or nothing outside prefabs.
    std::string ChainText() const {
        if (chain_.empty()) return {};
        std::string text = " (prefabs ";
        for (size_t i = 0; i < chain_.size(); ++i) text += (i ? " -> " : "") + chain_[i];
        return text + ")";
    }
    template <class Id>
    void Register(std::unordered_map<std::string, Id>& map, const std::string& key, Id id, const char* what) {
        // Both maps are searched because "@id" does not say which kind it means. Prefab ids are
        // registered as written, so a prefab that contains an id can be built only once per load.
        if (result_.object_ids.contains(key) || result_.component_ids.contains(key))
            throw LoadError(std::string("the id '") + key + "' is used twice (" + what + ")");
        map[key] = id;
    }

    Scene& scene_;
    SceneLoadResult& result_;
    std::vector<Pending> pending_;
    std::vector<ComponentId> created_;
    std::vector<std::pair<ComponentId, bool>> enabled_;
    // In the order met, for objects of every kind; ApplyFields sorts out the live roots.
    std::vector<std::pair<ObjectId, bool>> wanted_active_;
    std::unordered_map<ObjectId, bool> root_active_;
    std::map<std::string, std::unique_ptr<json>> prefabs_;  // read once per load, by name
    // Prefab names from the root down to the object being built, outermost first.
    std::vector<std::string> chain_;
    size_t objects_made_ = 0;
    std::vector<ObjectRef> roots_;
};

// Writes fields out as JSON.
class JsonFieldWriter : public FieldVisitor {
public:
    // `root` must already be a JSON object and must outlive the writer, which fills it in place.
    explicit JsonFieldWriter(json& root) { stack_.push_back(&root); }
    void Field(std::string_view n, bool& v) override { Put(n, v); }
    void Field(std::string_view n, int32_t& v) override { Put(n, v); }
    void Field(std::string_view n, float& v) override { Put(n, v); }
    void Field(std::string_view n, double& v) override { Put(n, v); }
    void Field(std::string_view n, std::string& v) override { Put(n, v); }
    void Field(std::string_view n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
    void Field(std::string_view n, Vec3& v) override { Put(n, json::array({v.x, v.y, v.z})); }
    void Field(std::string_view n, Color& v) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
    // References are written as names for a reader's eye, not in the "@id" form that loading
    // expects. One whose target is gone becomes null.
    void Field(std::string_view n, ObjectRef& v) override {
        GameObject* o = v.get();
        Put(n, o ? json(o->name()) : json(nullptr));
    }
    void ComponentField(std::string_view n, ComponentRefBase& v, ComponentTypeTest) override {
        Component* c = v.raw();
        // Gives the owner's name and the component's type, as in "Door:Hinge".
        Put(n, c ? json(c->gameObject().name() + ":" + c->type().name) : json(nullptr));
    }
    void EnumField(std::string_view n, int32_t& v, const char* const* names, int count) override {
        // A value outside the table is written as a number, so it still shows up.
        if (names && v >= 0 && v < count) Put(n, names[v]);
        else Put(n, v);
    }
    // `size` is left as it came, so the list keeps its own length, and true makes the component go
    // on to visit its elements.
    bool BeginList(std::string_view n, size_t&) override {
        Push(n, json::array());
        return true;
    }
    // Nothing to select: elements are appended in the order visited.
    void BeginElement(size_t) override {}
    void EndList() override { stack_.pop_back(); }
    bool BeginRecord(std::string_view n) override {
        Push(n, json::object());
        return true;
    }
    void EndRecord() override { stack_.pop_back(); }
    using FieldVisitor::Field;

private:
    // Inside a list the name is ignored and the value appended; inside a record it becomes the
    // key.
    void Put(std::string_view n, json v) {
        json& top = *stack_.back();
        if (top.is_array()) top.push_back(std::move(v));
        else top[std::string(n)] = std::move(v);
    }
    void Push(std::string_view n, json v) {
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            // The pointer stays good while it is on the stack: the enclosing list grows only when
            // it is on top again, and by then this entry has been popped.
            stack_.push_back(&top.back());
        } else {
            top[std::string(n)] = std::move(v);
            stack_.push_back(&top[std::string(n)]);
        }
    }
    std::vector<json*> stack_;
};

}  // namespace

// Gives an empty reference for an unknown id, and for a result without a scene, such as the one
// LoadFile returns when the file cannot be read.
ObjectRef SceneLoadResult::Object(const std::string& id) const {
    auto it = object_ids.find(id);
    return it == object_ids.end() || !scene ? ObjectRef() : ObjectRef(*scene, it->second);
}

SceneLoadResult SceneLoader::LoadJson(Scene& scene, const json& doc) {
    SceneLoadResult result;
    result.scene = &scene;
    Builder builder(scene, result);
    // Catches more than LoadError: a value of the wrong JSON type, or an exception out of a
    // component's OnValidate, ends the load in the same way.
    try {
        if (!doc.is_object()) throw LoadError("a scene file holds a JSON object");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "templates" && it.key() != "objects" && it.key() != "comment")
                throw LoadError("unknown key '" + it.key() + "' at the top of the scene");
        // Templates come first, but objects may refer to them and they to objects, since no
        // reference is resolved before ApplyFields.
        if (auto t = doc.find("templates"); t != doc.end())
            for (const json& o : *t) result.templates.push_back(builder.Create(o, {}, true, 0).ref());
        if (auto t = doc.find("objects"); t != doc.end())
            for (const json& o : *t) result.objects.push_back(builder.Create(o, {}, false, 0).ref());
        builder.ApplyFields();
        builder.WakeRoots();
        result.ok = true;
    } catch (const std::exception& e) {
        // Nothing half-loaded stays behind.
        for (ObjectRef r : builder.roots()) scene.Destroy(r);
        // Destroy alone would wait for the end of the frame; flushing here removes the partial
        // scene before the caller sees the result.
        scene.FlushDestroyed();
        // These would otherwise refer to objects that have just been destroyed.
        result.objects.clear();
        result.templates.clear();
        result.ok = false;
        result.error = e.what();
    }
    return result;
}

// The parsed document lives until LoadJson returns, which covers the pointers the Builder keeps
// into it. The catch here is for reading and parsing, which happen before LoadJson's own try.
SceneLoadResult SceneLoader::LoadFile(Scene& scene, const std::filesystem::path& file) {
    try {
        return LoadJson(scene, ReadJsonFile(file));
    } catch (const std::exception& e) {
        SceneLoadResult r;
        r.error = e.what();
        return r;
    }
}

// Tells only that the name resolves to a regular file; the content may still fail to load.
bool SceneLoader::Exists(const std::string& name) {
    std::filesystem::path file;
    return Content::Resolve("scenes/" + name + ".json", file) && std::filesystem::is_regular_file(file);
}

// Reports a name that does not resolve; trouble with opening or parsing the file comes back from
// LoadFile.
SceneLoadResult SceneLoader::LoadNamed(Scene& scene, const std::string& name) {
    std::filesystem::path file;
    if (!Content::Resolve("scenes/" + name + ".json", file)) {
        SceneLoadResult r;
        r.error = "bad scene name '" + name + "'";
        return r;
    }
    return LoadFile(scene, file);
}

// Runs the same Fields method that loading uses, with a visitor that only reads, so a field added
// there shows up here too.
json DumpFields(Component& component) {
    json out = json::object();
    JsonFieldWriter writer(out);
    component.Fields(writer);
    return out;
}

}  // namespace engine

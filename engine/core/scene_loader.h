#pragma once
// Scene files: JSON under content/scenes/ (and shared prefabs under content/prefabs/).
//
//   {"templates": [OBJECT...], "objects": [OBJECT...]}
//   OBJECT = {"id": "zombie", "name": "Zombie", "tag": "Player", "layer": 3, "active": true,
//             "position": [x, y, z], "rotation": deg,
//             "components": [{"type": "MobsCollision", "id": "zombieHealth", "enabled": true,
//                             "fields": {"HP": 10, "hud": "@zombieBar", ...}}],
//             "children": [OBJECT...]}
//          | {"prefab": "zombies/basic"}   (content/prefabs/zombies/basic.json holds one OBJECT)
//
// Field values: numbers, booleans, strings; [x, y] and [x, y, z] vectors; colours as [r, g, b, a] in
// 0..1 or "#rrggbb" / "#rrggbbaa"; enums by number or by name; lists as arrays; records as objects;
// references as "@id" naming an object, or a component by its own id, or an object whose first
// component of the field's type is meant; null for none. Unknown types, fields and ids are errors.
// A "comment" key is allowed at the top, on objects and on components, and ignored.
// Templates are never live; every component's OnValidate runs once all fields of the file are set, and
// objects wake after that.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"

namespace engine {

struct SceneLoadResult {
    Scene* scene = nullptr;  // the scene loaded into
    bool ok = false;
    std::string error;                // the first problem, with where it was found
    std::vector<ObjectRef> objects;   // the top-level live objects created
    std::vector<ObjectRef> templates; // the top-level templates created
    // Objects and components by their ids in the file.
    std::unordered_map<std::string, ObjectId> object_ids;
    std::unordered_map<std::string, ComponentId> component_ids;
    ObjectRef Object(const std::string& id) const;
    template <class T>
    T* Get(const std::string& component_or_object_id) const;
};

class SceneLoader {
public:
    // Loads content/scenes/<name>.json into the scene.
    static SceneLoadResult LoadNamed(Scene& scene, const std::string& name);
    static SceneLoadResult LoadFile(Scene& scene, const std::filesystem::path& file);
    static SceneLoadResult LoadJson(Scene& scene, const nlohmann::json& doc);
    // Whether content/scenes/<name>.json exists (the name is checked, never a path outside).
    static bool Exists(const std::string& name);
};

// The fields of a component as JSON, for inspection and tests.
nlohmann::json DumpFields(Component& component);

template <class T>
T* SceneLoadResult::Get(const std::string& id) const {
    if (!scene) return nullptr;
    if (auto it = component_ids.find(id); it != component_ids.end())
        return dynamic_cast<T*>(scene->Get(it->second));
    if (auto it = object_ids.find(id); it != object_ids.end())
        if (GameObject* o = scene->Get(it->second)) return o->GetComponent<T>();
    return nullptr;
}

}  // namespace engine

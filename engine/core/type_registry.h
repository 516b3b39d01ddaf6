#pragma once
// Component types by name, for scene files, and their methods by name, for timers, buttons and
// animation events. Registration is explicit (one function per layer lists its types), so nothing
// depends on the linker keeping static initialisers.
#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Routine;

enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    // Start, Update, LateUpdate and FixedUpdate all left as they are: there is no start to wait for.
    kNoStartOrFrameHooks = 1u << 3,
};

struct TypeInfo {
    std::string name;
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::map<std::string, std::function<void(Component&)>, std::less<>> methods;

    // Whether components of this type are also a T, learnt once per T: every component of a TypeInfo
    // has the same concrete type, so GetComponent<T> need not cast each one it passes.
    template <class T>
    bool IsA(const Component& c) const;

  private:
    mutable std::vector<std::pair<const void*, bool>> is_a_;  // (key of T, answer)
};

namespace detail {
template <class T>
inline constexpr char kTypeKey = 0;  // one address per T
}  // namespace detail

template <class T>
bool TypeInfo::IsA(const Component& c) const {
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;  // every component is one
    } else {
        const void* key = &detail::kTypeKey<T>;
        for (const auto& [k, yes] : is_a_)
            if (k == key) {
                assert(yes == (dynamic_cast<const T*>(&c) != nullptr) && "a component of another type under this TypeInfo");
                return yes;
            }
        const bool yes = dynamic_cast<const T*>(&c) != nullptr;
        is_a_.emplace_back(key, yes);
        return yes;
    }
}

namespace detail {
template <class T>
constexpr uint32_t HooksOf() {
    uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        hooks |= kHookFixedUpdate;
    if (hooks == 0 && std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>)
        hooks |= kNoStartOrFrameHooks;
    return hooks;
}
void StartMethodRoutine(Component& owner, Routine routine);
}  // namespace detail

class TypeRegistry {
public:
    // The one TypeInfo of T; exists whether or not T is registered by name.
    template <class T>
    static TypeInfo& Of() {
        static TypeInfo& info = Make<T>();
        return info;
    }

    template <class T>
    static TypeInfo& Register(std::string_view name) {
        TypeInfo& info = Of<T>();
        info.name = std::string(name);
        ByName()[info.name] = &info;
        return info;
    }

    // Registers `method` of T under `name`; a method returning a Routine starts it owned by the component.
    template <class T, class R>
    static void Method(std::string_view name, R (T::*method)()) {
        Of<T>().methods[std::string(name)] = [method](Component& c) {
            if constexpr (std::is_same_v<R, void>) {
                (static_cast<T&>(c).*method)();
            } else {
                detail::StartMethodRoutine(c, (static_cast<T&>(c).*method)());
            }
        };
    }

    static const TypeInfo* Find(std::string_view name) {
        auto it = ByName().find(name);
        return it == ByName().end() ? nullptr : it->second;
    }

private:
    template <class T>
    static TypeInfo& Make() {
        static TypeInfo info;
        info.name = typeid(T).name();
        info.hooks = detail::HooksOf<T>();
        if constexpr (!std::is_abstract_v<T>) {
            if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
            info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        }
        return info;
    }
    static std::map<std::string, TypeInfo*, std::less<>>& ByName();
};

}  // namespace engine

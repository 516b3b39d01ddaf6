#pragma once
// The one field list of a component: `void Fields(FieldVisitor& v)` names each field once with the
// game's name. The same list serves scene loading, copying templates (references are redirected) and
// inspection in tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
using ComponentTypeTest = bool (*)(const Component*);

// Names of an enumeration's values, for loading enums by name: specialise for a field's enum type.
template <class E>
struct EnumNames {
    static constexpr const char* const* names = nullptr;  // array indexed by value
    static constexpr int count = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int32_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vec2& value) = 0;
    virtual void Field(std::string_view name, Vec3& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Field(std::string_view name, ObjectRef& value) = 0;
    virtual void ComponentField(std::string_view name, ComponentRefBase& value, ComponentTypeTest is_type) = 0;
    // Enumerations travel as their integer value; `names` (may be null) allows loading them by name.
    virtual void EnumField(std::string_view name, int32_t& value, const char* const* names, int count) = 0;

    // Lists and nested records. A visitor that returns false skips the contents.
    virtual bool BeginList(std::string_view name, size_t& size) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndList() = 0;
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;

    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        ComponentField(name, ref, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }
    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        auto raw = static_cast<int32_t>(value);
        EnumField(name, raw, EnumNames<E>::names, EnumNames<E>::count);
        value = static_cast<E>(raw);
    }
    // A record type declares `void Fields(FieldVisitor&)` like a component does.
    template <class R>
        requires requires(R r, FieldVisitor& v) { r.Fields(v); }
    void Field(std::string_view name, R& record) {
        if (!BeginRecord(name)) return;
        record.Fields(*this);
        EndRecord();
    }
    template <class T>
    void Field(std::string_view name, std::vector<T>& items) {
        size_t size = items.size();
        if (!BeginList(name, size)) return;
        items.resize(size);
        for (size_t i = 0; i < size; ++i) {
            BeginElement(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool b = items[i];  // vector<bool> hands out proxies
                Field({}, b);
                items[i] = b;
            } else {
                Field({}, items[i]);
            }
        }
        EndList();
    }
};

// A visitor that ignores everything but references; the base of the copy-redirecting visitor.
class ReferenceVisitor : public FieldVisitor {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int32_t&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vec2&) override {}
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, Color&) override {}
    void EnumField(std::string_view, int32_t&, const char* const*, int) override {}
    bool BeginList(std::string_view, size_t&) override { return true; }
    void BeginElement(size_t) override {}
    void EndList() override {}
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    using FieldVisitor::Field;
};

}  // namespace engine

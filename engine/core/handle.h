#pragma once
// Handles: a slot index and a generation. Slot 0 is never used, so a default handle is null; a slot's
// generation changes when its occupant is destroyed, so old handles to it test false.
#include <cstdint>
#include <functional>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

struct ComponentId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(ComponentId, ComponentId) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(engine::ObjectId id) const noexcept {
        return std::hash<uint64_t>()((uint64_t(id.generation) << 32) | id.index);
    }
};
template <>
struct std::hash<engine::ComponentId> {
    size_t operator()(engine::ComponentId id) const noexcept {
        return std::hash<uint64_t>()((uint64_t(id.generation) << 32) | id.index);
    }
};

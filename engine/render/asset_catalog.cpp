#include "engine/render/asset_catalog.h"

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/system/content.h"
#include "engine/system/log.h"

namespace engine {
namespace {

// These defaults match SpriteAsset's own, which an unlisted PNG keeps; change both together, or
// listed and unlisted sprites differ.
struct Meta {
    float ppu = 100;
    Vec2 pivot{0.5f, 0.5f};
    bool has_slice = false;
    float slice[4] = {0, 0, 0, 0};
};

// Each SpriteAsset is owned through a unique_ptr, so its address holds while other ids are added.
struct CatalogState {
    bool loaded = false;
    std::filesystem::path dir;
    uint32_t content_generation = 0;  // the folder's generation when `dir` was last checked
    std::map<std::string, Meta, std::less<>> meta;
    // Looked-up sprites; a null entry remembers an id that names no image.
    std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>> sprites;
};

CatalogState& State() {
    static CatalogState state;
    return state;
}

// A number that fits a float: 1e39 would be infinite and carry on as NaN into every position.
bool ReadNumber(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    // `out` is written even when the number is then refused, so callers read into locals and copy
    // only on success.
    out = j.get<float>();
    return std::isfinite(out);
}

// One entry of sprites.json; a bad value is warned about and left at its default.
Meta ReadMeta(const std::string& id, const nlohmann::json& j) {
    Meta m;
    auto warn = [&id](const char* what) { Log::Warning("sprites.json: " + id + ": " + what); };
    if (!j.is_object()) {
        warn("not an object");
        return m;
    }
    if (auto it = j.find("ppu"); it != j.end()) {
        float ppu = 0;
        if (ReadNumber(*it, ppu) && ppu > 0)
            m.ppu = ppu;
        else
            warn("ppu must be a number above 0");
    }
    if (auto it = j.find("pivot"); it != j.end()) {
        Vec2 p;
        if (it->is_array() && it->size() == 2 && ReadNumber((*it)[0], p.x) && ReadNumber((*it)[1], p.y))
            m.pivot = p;
        else
            warn("pivot must be [x, y]");
    }
    if (auto it = j.find("slice"); it != j.end()) {
        float s[4];
        bool ok = it->is_array() && it->size() == 4;
        // Stops at the first bad value: [4, 4, -1, 4] fails at the third, the fourth is never
        // read, and the sprite gets no slice at all.
        for (size_t i = 0; ok && i < 4; ++i) ok = ReadNumber((*it)[i], s[i]) && s[i] >= 0;
        if (ok) {
            m.has_slice = true;
            std::copy(s, s + 4, m.slice);
        } else {
            warn("slice must be [left, bottom, right, top], none below 0");
        }
    }
    return m;
}

// Assigning a fresh state destroys every cached SpriteAsset. `loaded` is set before the early
// returns, so a missing or malformed file counts as read and is not tried again on each lookup.
void Load(CatalogState& st) {
    st = CatalogState{};
    st.loaded = true;
    st.dir = Content::Dir();
    st.content_generation = Content::Generation();
    std::filesystem::path file;
    if (!Content::Resolve("assets/sprites/sprites.json", file)) return;
    std::ifstream in(file);
    if (!in) return;  // no catalogue: every sprite takes the defaults
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("sprites.json: not a JSON object; sprites take the defaults");
        return;
    }
    for (auto& [id, value] : doc.items()) st.meta.emplace(id, ReadMeta(id, value));
}

}  // namespace

void AssetCatalog::Refresh() {
    Content::Notice();  // a changed environment
    CatalogState& st = State();
    if (st.loaded && st.content_generation == Content::Generation()) return;
    // A folder switched away and back again keeps what was read.
    if (st.loaded) st.content_generation = Content::Generation();
    if (!st.loaded || st.dir != Content::Dir()) {
        Load(st);
        ++generation_;
    }
}

bool AssetCatalog::LookedUp(std::string_view id, const SpriteAsset*& asset) {
    const CatalogState& st = State();
    if (!st.loaded || st.content_generation != Content::Generation()) return false;  // may be stale
    auto it = st.sprites.find(id);
    if (it == st.sprites.end()) return false;
    asset = it->second.get();
    return true;
}

const SpriteAsset* AssetCatalog::Sprite(std::string_view id) {
    Refresh();
    CatalogState& st = State();
    if (auto it = st.sprites.find(id); it != st.sprites.end()) return it->second.get();

    std::unique_ptr<SpriteAsset> asset;
    std::filesystem::path file;
    int w = 0, h = 0;
    const std::string relative = Content::SpriteFile(id);
    bool found = !id.empty() && Content::Resolve(relative, file) && ReadPngSize(file, w, h);
    // A picture still on its way is laid out at the size it will have.
    if (const Content::AwaitedFile* later = found || id.empty() ? nullptr : Content::Awaited(relative);
        later && later->width > 0) {
        w = later->width;
        h = later->height;
        found = true;
    }
    if (found) {
        asset = std::make_unique<SpriteAsset>();
        asset->id = id;
        asset->width = w;
        asset->height = h;
        if (auto m = st.meta.find(id); m != st.meta.end()) {
            asset->ppu = m->second.ppu;
            asset->pivot = m->second.pivot;
            asset->has_slice = m->second.has_slice;
            std::copy(m->second.slice, m->second.slice + 4, asset->slice);
        }
    } else if (!id.empty()) {  // no id is a renderer showing nothing yet, not a missing image
        Log::Warning("Sprite not found: " + std::string(id));
    }
    return st.sprites.emplace(std::string(id), std::move(asset)).first->second.get();
}

bool AssetCatalog::ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    // The 24 bytes end with the height: 8 of signature, a 4-byte chunk length, the type at 12,
    // width at 16, height at 20. A shorter file fails the read.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (!std::equal(kSignature, kSignature + 8, head.begin())) return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    // Big-endian: bytes 0, 0, 1, 44 give 256 + 44 = 300. The cast precedes the shift because a
    // byte of 128 or more moved up 24 bits would not fit a signed int.
    auto be32 = [&head](size_t at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    // PNG allows up to 2^31 - 1 a side; zero is invalid.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void AssetCatalog::ResetForTests() {
    State() = CatalogState{};
    ++generation_;
}

}  // namespace engine

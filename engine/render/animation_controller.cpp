/*
 * Turns animation JSON into controllers that animators share, and answers their lookups of states
 * and of the sprites behind frames. A request by name goes first to an index for the current
 * content generation, then to a store keyed by file path, and only then to disk, where the
 * document is parsed and checked. Failures are stored as null at both levels, so a bad table costs
 * one read and one warning. Loaded tables are handed out as const; what they still learn, the
 * looked-up sprites and the states warned about, sits in mutable members common to their users.
 */
#include "engine/render/animation_controller.h"

#include <cassert>
#include <cstdint>
#include <fstream>

#include "engine/system/content.h"
#include "engine/system/log.h"

namespace engine {
namespace {

// By file path, so that a test's own content folder never sees another folder's tables.
std::map<std::string, std::shared_ptr<const AnimationController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationController>, std::less<>> cache;
    return cache;
}

// No screen shows more frames than this a second; a rate far beyond it is a mistake in the table.
constexpr double kMaxFps = 1000;

// The constant false lets a parser set the message and leave in one return statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// Fills `s` as it goes, so after a false return it is half built and the caller must drop it.
// Absent optional keys leave the defaults of AnimationState, and an empty frames list is accepted.
bool ParseState(const std::string& name, const nlohmann::json& j, AnimationState& s, std::string& error) {
    s.name = name;
    if (!j.is_object()) return Fail(error, "state " + name + " is not an object");
    auto frames = j.find("frames");
    if (frames == j.end() || !frames->is_array()) return Fail(error, "state " + name + " has no frames list");
    for (const auto& f : *frames) {
        if (!f.is_string()) return Fail(error, "state " + name + ": frames are sprite ids");
        s.frames.push_back(f.get<std::string>());
    }
    if (auto fps = j.find("fps"); fps != j.end()) {
        // Written as a negated range so that a NaN fails too. Zero passes, and Length() then gives
        // 0 instead of dividing by it.
        if (!fps->is_number() || !(fps->get<double>() >= 0 && fps->get<double>() <= kMaxFps))
            return Fail(error, "state " + name + ": fps must be a number from 0 to " + std::to_string(int(kMaxFps)));
        s.fps = fps->get<float>();
    }
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) return Fail(error, "state " + name + ": loop must be true or false");
        s.loop = loop->get<bool>();
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) return Fail(error, "state " + name + ": events must be a list");
        for (const auto& e : *events) {
            // On a value that is not an object, find gives end(), so both lookups may run before
            // the is_object test below. The frame is range-checked as 64 bits before it narrows to
            // int: 4294967299 would otherwise turn into frame 3.
            auto frame = e.find("frame");
            auto method = e.find("method");
            if (!e.is_object() || frame == e.end() || !frame->is_number_integer() || method == e.end() ||
                !method->is_string() || frame->get<int64_t>() < 0 || frame->get<int64_t>() > INT32_MAX)
                return Fail(error, "state " + name + ": an event is {\"frame\": n, \"method\": \"Name\"}");
            s.events.push_back({frame->get<int>(), method->get<std::string>()});
        }
    }
    return true;
}

// By name, for the folder of one content generation: a hit builds no path.
struct Named {
    uint32_t content_generation = 0;
    std::map<std::string, std::shared_ptr<const AnimationController>, std::less<>> controllers;
    // The entry found last: copies of one object ask for the same table one after another.
    const std::pair<const std::string, std::shared_ptr<const AnimationController>>* last = nullptr;
};
Named& ByName() {
    static Named named;
    return named;
}

}  // namespace

namespace {
[[maybe_unused]] bool FreshLookupGives(const std::string& sprite, const SpriteAsset* kept) {
    const SpriteAsset* fresh = nullptr;
    return AssetCatalog::LookedUp(sprite, fresh) && fresh == kept;
}
}  // namespace

// False means either a frame out of range, with `asset` left untouched, or an entry the catalogue
// does not know yet.
bool AnimationState::FrameAsset(int frame, uint32_t catalog_generation, const SpriteAsset*& asset) const {
    if (frame < 0 || static_cast<size_t>(frame) >= frames.size()) return false;
    // Entries from an older catalogue or content folder may no longer hold, so all are dropped
    // together. The size test also catches the first call, when the list is still empty even if
    // both generations happen to match.
    if (frame_assets_generation_ != catalog_generation || frame_assets_content_ != Content::Generation() ||
        frame_assets_.size() != frames.size()) {
        frame_assets_.assign(frames.size(), Known{});
        frame_assets_generation_ = catalog_generation;
        frame_assets_content_ = Content::Generation();
    }
    Known& k = frame_assets_[static_cast<size_t>(frame)];
    // A lookup that fails leaves `known` false, so the next call asks again; one that succeeds is
    // not repeated.
    if (!k.known) k.known = AssetCatalog::LookedUp(frames[static_cast<size_t>(frame)], k.asset);
    assert((!k.known || FreshLookupGives(frames[static_cast<size_t>(frame)], k.asset)) &&
           "a frame's kept catalogue entry is not what the catalogue holds for it now");
    asset = k.asset;
    return k.known;
}

const AnimationState* AnimationLayer::Find(std::string_view state) const {
    if (states.size() <= 8) {  // a layer's few states: their lengths tell most apart
        for (const auto& [name, s] : states)
            if (SameText(name, state)) return &s;
        return nullptr;
    }
    // The map's transparent std::less<> compares the view directly, with no temporary string.
    auto it = states.find(state);
    return it == states.end() ? nullptr : &it->second;
}

std::shared_ptr<AnimationController> AnimationController::Parse(const nlohmann::json& doc, std::string name,
                                                                std::string& error) {
    auto layers = doc.is_object() ? doc.find("layers") : doc.end();
    // An empty list is refused because Animator takes layers.front() without a check of its own.
    if (!doc.is_object() || layers == doc.end() || !layers->is_array() || layers->empty()) {
        error = "no layers list";
        return nullptr;
    }
    auto c = std::make_shared<AnimationController>();
    c->name = std::move(name);
    for (const auto& l : *layers) {
        AnimationLayer layer;
        auto states = l.is_object() ? l.find("states") : l.end();
        if (!l.is_object() || states == l.end() || !states->is_object()) {
            error = "a layer has no states object";
            return nullptr;
        }
        for (const auto& [state_name, value] : states->items()) {
            AnimationState s;
            if (!ParseState(state_name, value, s, error)) return nullptr;
            layer.states.emplace(state_name, std::move(s));
        }
        // Checked once the states are in, since Find searches them. Without a default the name
        // stays empty, and an animator shows nothing until Play is called.
        if (auto d = l.find("default"); d != l.end()) {
            if (!d->is_string() || !layer.Find(d->get<std::string>())) {
                error = "the default state is not one of the layer's states";
                return nullptr;
            }
            layer.default_state = d->get<std::string>();
        }
        c->layers.push_back(std::move(layer));
    }
    return c;
}

std::shared_ptr<const AnimationController> AnimationController::Load(std::string_view name) {
    Named& named = ByName();
    // After a generation change the same name may resolve to another file, so the index starts
    // over. `last` points into the map and must go with it.
    if (named.content_generation != Content::Generation()) {
        named.controllers.clear();
        named.last = nullptr;
        named.content_generation = Content::Generation();
    }
    if (named.last && SameText(named.last->first, name)) return named.last->second;
    auto it = named.controllers.find(name);
    if (it == named.controllers.end()) it = named.controllers.emplace(std::string(name), LoadFile(name)).first;
    // Map nodes stay put when others are inserted, so this pointer holds until the clear above.
    named.last = &*it;
    return it->second;
}

std::shared_ptr<const AnimationController> AnimationController::LoadFile(std::string_view name) {
    std::filesystem::path file;
    if (name.empty() || !Content::Resolve("animations/" + std::string(name) + ".json", file)) {
        // This entry only mutes repeated warnings: it is never read back as a result, and a later
        // call resolves the name again. The "?" sets it apart from the path keys.
        const std::string key = "?" + std::string(name);  // refused names are remembered too
        if (Cache().emplace(key, nullptr).second)
            Log::Warning("Animator controller not found: " + std::string(name));
        return nullptr;
    }
    const std::string key = file.string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;

    std::shared_ptr<const AnimationController> controller;
    std::ifstream in(file);
    if (!in) {
        Log::Warning("Animator controller not found: " + std::string(name));
    } else {
        // With exceptions off, bad syntax yields a discarded value, and the preset "not JSON"
        // message stands.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        std::string error = "not JSON";
        if (!doc.is_discarded()) controller = Parse(doc, std::string(name), error);
        if (!controller) Log::Warning("Animator controller " + std::string(name) + " is unusable: " + error);
    }
    Cache().emplace(key, controller);
    return controller;
}

// Both stores must go, as the index by name would keep handing out the old tables. Animators
// holding one keep it alive through their shared_ptr.
void AnimationController::ResetCacheForTests() {
    Cache().clear();
    ByName() = Named{};
}

void AnimationController::WarnMissingState(std::string_view state) const {
    if (warned_.emplace(state).second)
        Log::Warning("Animator: no state \"" + std::string(state) + "\" in controller " + name);
}

}  // namespace engine

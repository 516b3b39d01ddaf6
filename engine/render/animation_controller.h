#pragma once
// Sprite animation tables: content/animations/<name>.json, read once and shared by every animator.
//
//   {"layers": [{"default": "Zombie_Walk",
//                "states": {"Zombie_Walk": {"frames": ["zombie/walk_0", ...], "fps": 10, "loop": true,
//                                           "events": [{"frame": 3, "method": "Step"}]}}}]}
//
// "fps" defaults to 10 and "loop" to true. "events" is optional: entering the given frame calls the
// method registered by that name (TypeRegistry::Method) on every component of the animated object.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/same_text.h"
#include "engine/render/asset_catalog.h"

namespace engine {

struct AnimationEvent {
    int frame = 0;
    std::string method;
};

struct AnimationState {
    std::string name;
    std::vector<std::string> frames;  // sprite ids
    float fps = 10;
    bool loop = true;
    std::vector<AnimationEvent> events;
    double Length() const { return fps > 0 ? frames.size() / static_cast<double>(fps) : 0; }

    // The catalogue entry of frames[frame] when the catalogue already knows it (see
    // AssetCatalog::LookedUp), remembered for every animator that plays the state until the
    // catalogue's or the content folder's generation moves on.
    bool FrameAsset(int frame, uint32_t catalog_generation, const SpriteAsset*& asset) const;

  private:
    struct Known {
        const SpriteAsset* asset = nullptr;
        bool known = false;
    };
    mutable std::vector<Known> frame_assets_;
    mutable uint32_t frame_assets_generation_ = 0;
    mutable uint32_t frame_assets_content_ = 0;  // and the content folder's: it may move before a reread
};

struct AnimationLayer {
    std::string default_state;
    std::map<std::string, AnimationState, std::less<>> states;
    const AnimationState* Find(std::string_view state) const;
};

class AnimationController {
  public:
    std::string name;
    std::vector<AnimationLayer> layers;

    // content/animations/<name>.json, read on first use and cached; null (warned once) when missing
    // or malformed.
    static std::shared_ptr<const AnimationController> Load(std::string_view name);
    // From a document; null with `error` set when it is not a controller.
    static std::shared_ptr<AnimationController> Parse(const nlohmann::json& doc, std::string name,
                                                      std::string& error);
    static void ResetCacheForTests();

    // Warns once per controller and state that a state was asked for and is missing.
    void WarnMissingState(std::string_view state) const;

  private:
    static std::shared_ptr<const AnimationController> LoadFile(std::string_view name);
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine

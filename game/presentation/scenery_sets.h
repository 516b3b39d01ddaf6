#pragma once
// The chapters' scenery: the sets take turns by chapter (chapter 1 the first set, then the next, back to
// the first after the last). A new set does not pop into view: the strip's layers take its hills and
// ground while they are out of sight, so the new land scrolls in from the right as the line advances
// (the scenery keeps moving until no layer of the old set is in view), and the sky fades over to the
// new one. Where a layer of one set follows a layer of another, the earlier set's trail pieces run on
// over the first units of the later layer, so the land gives way over a stretch instead of at an edge.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/repeat_background.h"

namespace game {

// One set's sprites; authored in the scene.
struct ScenerySet {
    std::string name;
    std::string sky;
    std::string farHills;
    std::string ground;
    // The set's land fading out to the right, drawn over the left end of a layer that follows it.
    std::string farHillsTrail;
    std::string groundTrail;

    void Fields(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("sky", sky);
        v.Field("farHills", farHills);
        v.Field("ground", ground);
        v.Field("farHillsTrail", farHillsTrail);
        v.Field("groundTrail", groundTrail);
    }
};

class ScenerySets : public engine::Component {
  public:
    static constexpr float kDefaultFadeSeconds = 1.5f;

    void LateUpdate() override;

    // The set a chapter shows (chapters from 1); -1 without sets.
    int32_t SetFor(int32_t chapter) const;
    // The set of the running chapter, the one the scenery is showing or turning into; -1 before the
    // first frame.
    int32_t Shown() const { return _shown; }
    const std::string& ShownName() const;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_sets", _sets);
        v.Field("_sky", _sky);
        v.Field("_skyNext", _skyNext);
        v.Field("_strip", _strip);
        v.Field("_fadeSeconds", _fadeSeconds);
    }

    std::vector<ScenerySet> _sets;
    engine::Ref<engine::SpriteRenderer> _sky;      // the sky in use
    engine::Ref<engine::SpriteRenderer> _skyNext;  // above it: the next sky while it fades in
    // Its children are the layers; each has FarHills and Ground, and FarHillsTrail and GroundTrail at its
    // left edge.
    engine::Ref<RepeatBackground> _strip;
    float _fadeSeconds = kDefaultFadeSeconds;

  private:
    // Gives a layer the hills and ground of `set`.
    void Dress(engine::GameObject& layer, const ScenerySet& set) const;
    // Whether any part of a layer (one `_backgroundSize` wide around its x) can be on screen, or of the
    // `trail` it lays over the layer that follows it.
    bool InView(const engine::GameObject& layer, float trail) const;
    // Whether any of the stretch from `left` to `right` (world x) can be on screen.
    bool InView(float left, float right) const;
    // The set whose ground a layer shows; null for none of them.
    const ScenerySet* SetOf(const engine::GameObject& layer) const;
    // How far a set's trail runs over the next layer, in world units.
    float TrailLength(const engine::GameObject& layer, const ScenerySet& set) const;
    // Shows the trail of the set before on each layer of the running set that follows a layer of another;
    // hides the rest. Only trails out of view change, unless `atOnce`.
    void PlaceTrails(std::vector<engine::GameObject*> layers, bool atOnce) const;
    void FinishFade();

    int32_t _shown = -1;
    float _fade = -1;  // seconds into the sky's fade; below 0 when none runs
};

}  // namespace game

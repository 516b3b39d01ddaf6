#pragma once
// The chapters' scenery: the sets take turns by chapter (chapter 1 the first set, then the next, back to
// the first after the last). A new set does not pop into view: the strip's layers take its hills and
// ground while they are out of sight, so the new land scrolls in from the right as the line advances
// (the scenery keeps moving until no layer of the old set is in view), and the sky fades over to the
// new one.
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

    void Fields(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("sky", sky);
        v.Field("farHills", farHills);
        v.Field("ground", ground);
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
    engine::Ref<RepeatBackground> _strip;          // its children are the layers; each has FarHills and Ground
    float _fadeSeconds = kDefaultFadeSeconds;

  private:
    // Gives a layer the hills and ground of `set`.
    void Dress(engine::GameObject& layer, const ScenerySet& set) const;
    // Whether any part of a layer (one `_backgroundSize` wide around its x) can be on screen.
    bool InView(const engine::GameObject& layer) const;
    void FinishFade();

    int32_t _shown = -1;
    float _fade = -1;  // seconds into the sky's fade; below 0 when none runs
};

}  // namespace game

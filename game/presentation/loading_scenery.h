#pragma once
// The loading picture in the scenery of the chapter coming back (the one the player left), so that the
// picture does not cut to other land when play begins. A set whose pictures are still on their way (the
// web build's later download) is not waited for: the picture shows the first set until they are in,
// then dips to dark and comes back in the set's own scenery.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/routine.h"
#include "game/presentation/scenery_sets.h"

namespace game {

class LoadingScenery : public engine::Component {
  public:
    static constexpr float kDipSeconds = 0.25f;  // each way

    // Before the late updates, so that what sizes the picture to the view sees this frame's sprites.
    void Update() override;

    // The set the loading picture shows now: the running chapter's, or the first while that one's
    // pictures have not arrived; -1 without sets.
    int32_t Shown() const { return _shown; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_sets", _sets);
        v.Field("_sky", _sky);
        v.Field("_farHills", _farHills);
        v.Field("_ground", _ground);
    }

    engine::Ref<ScenerySets> _sets;
    engine::Ref<engine::SpriteRenderer> _sky;
    engine::Ref<engine::SpriteRenderer> _farHills;
    engine::Ref<engine::SpriteRenderer> _ground;

  private:
    void Dress(const ScenerySet& set) const;
    // Fades the picture out, dresses it in `set`, fades it back in.
    engine::Routine Dip(ScenerySet set);

    int32_t _shown = -1;
};

}  // namespace game

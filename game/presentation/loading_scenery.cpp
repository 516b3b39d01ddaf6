/*
 * Keeps three sprite renderers dressed in the scenery set of the running chapter. Update picks the
 * set each frame, falls back to set 0 while a picture of the wanted one is still awaited, and acts
 * only when the choice differs from _shown. The first choice is applied at once; later ones go
 * through the Dip routine.
 */
#include "game/presentation/loading_scenery.h"

#include <string>

#include "engine/system/content.h"
#include "engine/tween/tween.h"
#include "game/state/game_state.h"

namespace game {
namespace {

bool OnItsWay(const std::string& sprite) {
    return !sprite.empty() && engine::Content::Awaited(engine::Content::SpriteFile(sprite)) != nullptr;
}

bool AllHere(const ScenerySet& set) {
    return !OnItsWay(set.sky) && !OnItsWay(set.farHills) && !OnItsWay(set.ground);
}

void Take(const engine::Ref<engine::SpriteRenderer>& ref, const std::string& sprite) {
    if (engine::SpriteRenderer* renderer = ref.get(); renderer && !sprite.empty() && renderer->sprite != sprite)
        renderer->sprite = sprite;
}

}  // namespace

void LoadingScenery::Update() {
    const ScenerySets* sets = _sets.get();
    if (!sets || sets->_sets.empty()) return;
    int32_t wanted = sets->SetFor(shared::UiTextLevel::_staticChapter);
    // Only an arrival can bring a missing set in; the first set comes with the game's first package.
    if (wanted != _shown && wanted > 0 && !AllHere(sets->_sets[static_cast<size_t>(wanted)])) wanted = 0;
    if (wanted == _shown) return;
    const bool first = _shown < 0;
    // Recorded before the dip has run, so the following frames see no change and do not start the
    // routine again.
    _shown = wanted;
    const ScenerySet& set = sets->_sets[static_cast<size_t>(wanted)];
    if (first) {
        Dress(set);
    } else {
        StartRoutine(Dip(set));
    }
}

void LoadingScenery::Dress(const ScenerySet& set) const {
    Take(_sky, set.sky);
    Take(_farHills, set.farHills);
    Take(_ground, set.ground);
}

// The set is taken by value because the routine reads it after the wait, when the caller's
// reference may no longer hold.
engine::Routine LoadingScenery::Dip(ScenerySet set) {
    const engine::Color dark{0.15f, 0.15f, 0.2f, 1}, shown{1, 1, 1, 1};
    for (const engine::Ref<engine::SpriteRenderer>* part : {&_sky, &_farHills, &_ground})
        if (*part) engine::Tween::FadeColor(*part, dark, kDipSeconds);
    co_await engine::WaitSeconds{kDipSeconds};
    Dress(set);
    for (const engine::Ref<engine::SpriteRenderer>* part : {&_sky, &_farHills, &_ground})
        if (*part) engine::Tween::FadeColor(*part, shown, kDipSeconds);
}

}  // namespace game

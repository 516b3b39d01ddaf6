/*
 * Changes the scenery when the chapter changes, without a visible cut. LateUpdate compares the
 * chapter's set with _shown, starts the sky's fade, and gives the new set to strip layers that are
 * out of view. PlaceTrails then sorts the layers by x and lays the old set's trail over the border
 * between old and new land. What a layer wears is not stored anywhere: SetOf reads it back from
 * the ground sprite, so layers must be dressed before trails are placed.
 */
#include "game/presentation/scenery_sets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/asset_catalog.h"
#include "engine/render/camera.h"
#include "engine/time/world.h"
#include "game/state/game_state.h"

namespace game {
namespace {

// Null when the layer has no such child or the child has no sprite renderer; callers then skip
// that piece.
engine::SpriteRenderer* ChildSprite(const engine::GameObject& layer, std::string_view name) {
    const engine::ObjectRef child = layer.FindChild(name);
    engine::GameObject* object = child.get();
    return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// How wide a trail piece is drawn with `sprite`: its renderer's size when set, else the image's.
float TrailWidth(const engine::SpriteRenderer& trail, const std::string& sprite) {
    if (sprite.empty()) return 0;
    if (trail.size.x > 0) return trail.size.x;
    const engine::SpriteAsset* asset = engine::AssetCatalog::Sprite(sprite);
    // Pixels over pixels per unit gives world units: a 512 pixel image at 100 per unit is 5.12
    // wide.
    return asset ? static_cast<float>(asset->width) / asset->ppu : 0;
}

}  // namespace

int32_t ScenerySets::SetFor(int32_t chapter) const {
    if (_sets.empty()) return -1;
    const auto n = static_cast<int32_t>(_sets.size());
    // With 3 sets, chapters 1, 2, 3 and 4 give 0, 1, 2 and 0. Chapters below 1 count as chapter 1.
    return ((std::max(chapter, 1) - 1) % n + n) % n;
}

const std::string& ScenerySets::ShownName() const {
    static const std::string kNone;
    return _shown >= 0 && static_cast<size_t>(_shown) < _sets.size() ? _sets[static_cast<size_t>(_shown)].name
                                                                     : kNone;
}

void ScenerySets::Dress(engine::GameObject& layer, const ScenerySet& set) const {
    if (engine::SpriteRenderer* hills = ChildSprite(layer, "FarHills")) hills->sprite = set.farHills;
    if (engine::SpriteRenderer* ground = ChildSprite(layer, "Ground")) ground->sprite = set.ground;
}

const ScenerySet* ScenerySets::SetOf(const engine::GameObject& layer) const {
    const engine::SpriteRenderer* ground = ChildSprite(layer, "Ground");
    if (!ground) return nullptr;
    // The first match wins, so two sets sharing a ground sprite cannot be told apart here and the
    // earlier one is returned.
    for (const ScenerySet& set : _sets)
        if (set.ground == ground->sprite) return &set;
    return nullptr;
}

// The longer of the two trails, so a layer counts as visible until both of its pieces have
// scrolled off.
float ScenerySets::TrailLength(const engine::GameObject& layer, const ScenerySet& set) const {
    float length = 0;
    if (const engine::SpriteRenderer* trail = ChildSprite(layer, "FarHillsTrail"))
        length = std::max(length, TrailWidth(*trail, set.farHillsTrail));
    if (const engine::SpriteRenderer* trail = ChildSprite(layer, "GroundTrail"))
        length = std::max(length, TrailWidth(*trail, set.groundTrail));
    return length;
}

// The list is taken by value because it is sorted here; the caller's order stays as it was.
void ScenerySets::PlaceTrails(std::vector<engine::GameObject*> layers, bool atOnce) const {
    const RepeatBackground* strip = _strip.get();
    if (!strip || _shown < 0) return;
    const float size = strip->_backgroundSize;
    const ScenerySet* running = &_sets[static_cast<size_t>(_shown)];
    std::sort(layers.begin(), layers.end(), [](const engine::GameObject* a, const engine::GameObject* b) {
        return a->position().x < b->position().x;
    });
    for (size_t i = 0; i < layers.size(); ++i) {
        // The old land behind a layer of the running set; an old layer never carries a trail.
        const ScenerySet* before = nullptr;
        // Only a direct neighbour counts. With size 20, a gap of 20 passes, while a gap of 40 is
        // off by 20, not under 10, and leaves the layer without a trail.
        if (i > 0 && SetOf(*layers[i]) == running &&
            std::fabs(layers[i]->position().x - layers[i - 1]->position().x - size) < size / 2) {
            before = SetOf(*layers[i - 1]);
            if (before == running) before = nullptr;
        }
        // A layer's x is its centre, so its left edge, where the trail begins, lies half a size
        // back.
        const float left = layers[i]->position().x - size / 2;
        const std::pair<const char*, const std::string*> trails[] = {
            {"FarHillsTrail", before ? &before->farHillsTrail : nullptr},
            {"GroundTrail", before ? &before->groundTrail : nullptr}};
        for (const auto& [child, sprite] : trails) {
            engine::SpriteRenderer* trail = ChildSprite(*layers[i], child);
            if (!trail) continue;
            // No set before means an empty sprite, which hides the trail and measures 0 wide.
            const std::string& want = sprite ? *sprite : std::string();
            if (trail->sprite == want) continue;
            // A trail in view stays as it is until it has scrolled away (a chapter that changes again
            // while the last change walks by).
            const float shown = std::max(TrailWidth(*trail, trail->sprite), TrailWidth(*trail, want));
            if (atOnce || !InView(left, left + shown)) trail->sprite = want;
        }
    }
}

bool ScenerySets::InView(const engine::GameObject& layer, float trail) const {
    const RepeatBackground* strip = _strip.get();
    const float half = strip ? strip->_backgroundSize / 2 : 0;
    return InView(layer.position().x - half, layer.position().x + half + trail);
}

bool ScenerySets::InView(float left, float right) const {
    const engine::Camera* camera = engine::Camera::main(scene());
    // Without a camera everything counts as in view, so no layer or trail is swapped where it
    // might be seen.
    if (!camera) return true;
    const engine::Vec2 screen = world().ScreenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    // orthographicSize is half the view's height: 5 at 16:9 gives about 8.9 units to each side of
    // the camera.
    const float halfView = camera->orthographicSize * aspect;
    const float x = camera->gameObject().position().x;
    return right > x - halfView && left < x + halfView;
}

// The main sky takes the new picture before the upper one turns transparent, so the old sky does
// not show again. Also used to cut a running fade short.
void ScenerySets::FinishFade() {
    engine::SpriteRenderer* next = _skyNext.get();
    if (engine::SpriteRenderer* sky = _sky.get(); sky && next) sky->sprite = next->sprite;
    if (next) next->color.a = 0;
    _fade = -1;
}

void ScenerySets::LateUpdate() {
    const int32_t want = SetFor(shared::UiTextLevel::_staticChapter);
    RepeatBackground* strip = _strip.get();
    if (want < 0 || !strip) return;
    const ScenerySet& set = _sets[static_cast<size_t>(want)];
    std::vector<engine::GameObject*> layers;
    for (engine::ObjectId id : strip->gameObject().children())
        if (engine::GameObject* layer = scene().Get(id)) layers.push_back(layer);

    if (_shown < 0) {
        // The first frame: a new game or a restored one, behind the loading screen. All at once.
        for (engine::GameObject* layer : layers) Dress(*layer, set);
        PlaceTrails(layers, true);
        if (engine::SpriteRenderer* sky = _sky.get()) sky->sprite = set.sky;
        if (engine::SpriteRenderer* next = _skyNext.get()) next->color.a = 0;
        _shown = want;
        return;
    }
    if (want != _shown) {
        if (_fade >= 0) FinishFade();  // a fade still running ends where it was going
        // Set before the layers are handled, since PlaceTrails takes _shown as the running set.
        _shown = want;
        if (engine::SpriteRenderer* next = _skyNext.get()) {
            next->sprite = set.sky;
            next->color.a = 0;
            _fade = 0;
        } else if (engine::SpriteRenderer* sky = _sky.get()) {
            sky->sprite = set.sky;
        }
    }
    bool oldInView = false;
    for (engine::GameObject* layer : layers) {
        const engine::SpriteRenderer* ground = ChildSprite(*layer, "Ground");
        if (!ground || ground->sprite == set.ground) continue;
        // An old layer behind the line stays while its trail over the next layer can be seen.
        const ScenerySet* old = SetOf(*layer);
        // A layer whose ground belongs to no set has no trail to wait for, so only its own width
        // is tested.
        if (InView(*layer, old ? TrailLength(*layer, *old) : 0))
            oldInView = true;
        else
            Dress(*layer, set);
    }
    // Runs after the dressing above, because it tells old land from new by the ground sprites the
    // layers wear now.
    PlaceTrails(layers, false);
    // The line walks on until the last of the old land is behind it, so no chapter stands on a border.
    if (oldInView) RepeatBackground::isMove = true;
    if (_fade >= 0) {
        _fade += time().deltaTime();
        if (engine::SpriteRenderer* next = _skyNext.get())
            next->color.a = std::min(1.0f, _fade / std::max(_fadeSeconds, 0.01f));
        if (_fade >= _fadeSeconds) FinishFade();
    }
}

}  // namespace game

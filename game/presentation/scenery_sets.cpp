#include "game/presentation/scenery_sets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/time/world.h"
#include "game/state/game_state.h"

namespace game {
namespace {

engine::SpriteRenderer* ChildSprite(const engine::GameObject& layer, std::string_view name) {
    const engine::ObjectRef child = layer.FindChild(name);
    engine::GameObject* object = child.get();
    return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

int32_t ScenerySets::SetFor(int32_t chapter) const {
    if (_sets.empty()) return -1;
    const auto n = static_cast<int32_t>(_sets.size());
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

bool ScenerySets::InView(const engine::GameObject& layer) const {
    const engine::Camera* camera = engine::Camera::main(scene());
    const RepeatBackground* strip = _strip.get();
    if (!camera || !strip) return true;
    const engine::Vec2 screen = world().ScreenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    const float halfView = camera->orthographicSize * aspect;
    const float dx = std::fabs(layer.position().x - camera->gameObject().position().x);
    return dx < halfView + strip->_backgroundSize / 2;
}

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
        if (engine::SpriteRenderer* sky = _sky.get()) sky->sprite = set.sky;
        if (engine::SpriteRenderer* next = _skyNext.get()) next->color.a = 0;
        _shown = want;
        return;
    }
    if (want != _shown) {
        if (_fade >= 0) FinishFade();  // a fade still running ends where it was going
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
        if (InView(*layer))
            oldInView = true;
        else
            Dress(*layer, set);
    }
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

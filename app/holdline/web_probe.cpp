#include "app/holdline/web_probe.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/wallet.h"

namespace holdline::web {

namespace {

engine::World* g_world = nullptr;

}  // namespace

void SetProbeWorld(engine::World* world) {
    g_world = world;
}

}  // namespace holdline::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* holdline_probe() {
    static std::string out;
    nlohmann::json j = nlohmann::json::object();
    engine::World* world = holdline::web::g_world;
    if (world) {
        engine::Scene& scene = world->scene();
        const game::Wallet* wallet = scene.FindFirst<game::Wallet>();
        j["gems"] = wallet ? wallet->ShownText() : "";
        nlohmann::json zombies = nlohmann::json::array();
        const engine::Camera* camera = scene.FindFirst<engine::Camera>();
        const engine::Vec2 screen = world->backend().ScreenSize();
        for (const engine::ObjectRef& ref : game::SpawnEnemy2::EnemyOnScene) {
            const engine::GameObject* zombie = scene.Get(ref.id());
            if (!zombie || !zombie->activeInHierarchy() || !camera) continue;
            engine::Vec3 centre = zombie->position();
            if (const auto* box = zombie->GetComponent<engine::BoxCollider2D>()) {
                const engine::Aabb b = box->WorldBounds();
                centre = {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, centre.z};
            }
            const engine::Vec2 p = camera->WorldToScreenPoint(centre, screen);
            zombies.push_back({p.x, p.y});
        }
        j["zombies"] = std::move(zombies);
    }
    out = j.dump();
    return out.c_str();
}

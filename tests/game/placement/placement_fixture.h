#pragma once
// A few snap points in a row under a parent at the origin, a snap controller over them, the points'
// marker object, and figures made on demand (a collider, a drag component, registered at once).
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "game/placement/draggable_players.h"
#include "game/placement/enable_disable_points_snap.h"
#include "game/placement/register_placement.h"
#include "game/placement/snap_controller.h"
#include "tests/support/engine_test.h"

namespace placement_testing {

class PlacementTest : public testing_support::EngineTest {
  protected:
    PlacementTest() {
        game::RegisterPlacementTypes();
        engine::GameObject& camera = scene().CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        engine::GameObject& points = scene().CreateObject("SnapPoints");
        engine::GameObject& rules = scene().CreateObject("Placement");
        snap = &rules.AddComponent<game::SnapController>();
        marker = &scene().CreateObject("PointsSnap");
        rules.AddComponent<game::EnableDisablePointsSnap>()._pointsSnapObject = marker->ref();
        for (float x : {-3.0f, -2.0f, -1.0f}) {
            engine::GameObject& p = scene().CreateObject("Point", points.ref());
            p.SetLocalPosition({x, -2, 0});
            snap->_snapPoints.push_back(p.ref());
        }
        run->Frame();
    }

    // A figure at `at`, registered with the controller as the character base does.
    game::DraggablePlayers& Figure(engine::Vec3 at) {
        engine::GameObject& o = scene().CreateObject("Figure");
        o.SetTag("Player");
        o.SetLocalPosition(at);
        o.AddComponent<engine::BoxCollider2D>().size = {0.8f, 0.8f};
        auto& drag = o.AddComponent<game::DraggablePlayers>();
        snap->AddPlayersInMobsCollision(&drag);
        return drag;
    }
    // A figure that has taken its place (the placement runs 0.1 s after activation).
    game::DraggablePlayers& Placed(engine::Vec3 at) {
        game::DraggablePlayers& f = Figure(at);
        run->Seconds(0.12);
        return f;
    }
    engine::ObjectRef Point(size_t i) const { return snap->_snapPoints[i]; }
    static engine::Vec3 At(const game::DraggablePlayers& f) { return f.gameObject().localPosition(); }
    // Drops a figure at a place, as a release there would.
    static void DropAt(game::DraggablePlayers& f, engine::Vec3 at) {
        f.gameObject().SetLocalPosition(at);
        f._dragEndedCallback.Raise(&f);
    }
    // Window pixels of a world point (orthographic size 5 on 1280 x 720).
    static engine::Vec2 Screen(engine::Vec3 w) { return {640 + w.x * 72, 360 - w.y * 72}; }

    game::SnapController* snap = nullptr;
    engine::GameObject* marker = nullptr;
};

}  // namespace placement_testing

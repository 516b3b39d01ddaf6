// The grid-board demo scene, played with the pointer as a player would: through the camera, the
// colliders and the engine's press, click and drag rules.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/system/content.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "gridmap/behaviours/grid_behaviour.h"
#include "gridmap/behaviours/grid_content_behaviour.h"
#include "gridmap/behaviours/grid_content_picker.h"
#include "gridmap/behaviours/grid_map_types.h"
#include "gridmap/input/pickable.h"
#include "gridmap/model/grid_content.h"
#include "tests/support/engine_test.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

class GridBoardScene : public testing_support::EngineTest {
  protected:
    GridBoardScene() {
        GridMap::RegisterTypes();
        loaded = engine::SceneLoader::LoadNamed(scene(), "grid-board");
        if (!loaded.ok) return;
        grid = loaded.Get<GridMap::Behaviours::GridBehaviour>("grid");
        picker = loaded.Get<GridMap::Behaviours::GridContentPicker>("picker");
        run->Frame();
    }

    engine::Vec2 Screen(engine::Vec2 world) {
        return engine::Camera::main(scene())->WorldToScreenPoint({world.x, world.y, 0});
    }
    engine::Vec2 CellCentre(int x, int y) {
        return grid->Cells()[static_cast<size_t>(x * 4 + y)]->gameObject().position().xy();
    }
    engine::Vec2 At(const std::string& piece) { return loaded.Object(piece)->position().xy(); }

    // Press on a world point, move there in small steps, release.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        run->PointerDown(Screen(from));
        for (int i = 1; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8;
            run->PointerMove(Screen({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
        }
        run->PointerUp(Screen(to));
    }
    void Click(engine::Vec2 world) { run->Click(Screen(world)); }

    Cells CoveredBy(const std::string& piece) {
        auto& model = const_cast<GridMap::Model::IGrid&>(*grid->Grid());
        const auto& content =
            loaded.Get<GridMap::Behaviours::GridContentBehaviour>(piece + "Content")->Model();
        const GridMap::Model::GridContent stranger{{{0, 0}}};
        Cells covered;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                if (model.Item(x, y).CanLocate(content) && !model.Item(x, y).CanLocate(stranger))
                    covered.push_back({x, y});
        return covered;
    }
    bool MarkerShown(const std::string& piece) {
        return loaded.Object(piece + "Marker")->GetComponent<engine::SpriteRenderer>()->enabled();
    }
    GridMap::Behaviours::IGridContentBehaviour* ContentOf(const std::string& piece) {
        return loaded.Get<GridMap::Behaviours::GridContentBehaviour>(piece + "Content");
    }

    engine::SceneLoadResult loaded;
    GridMap::Behaviours::GridBehaviour* grid = nullptr;
    GridMap::Behaviours::GridContentPicker* picker = nullptr;
};

TEST_F(GridBoardScene, LoadsAFourByFourBoardWithThreePieces) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(grid->Cells().size(), 16u);
    EXPECT_EQ(CellCentre(0, 0), (engine::Vec2{-5.25f, 2.25f}));
    for (const char* piece : {"bar", "corner", "tower"}) {
        EXPECT_NE(ContentOf(piece), nullptr) << piece;
        EXPECT_FALSE(MarkerShown(piece)) << piece;
        EXPECT_TRUE(CoveredBy(piece).empty()) << piece;
    }
    EXPECT_TRUE(engine::Log::Captured().empty()) << engine::Log::Captured().front().text;
}

TEST_F(GridBoardScene, DragPickAndMoveLikeAPlayer) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // A drag onto free cells snaps the piece to its anchor cell.
    Drag(At("bar"), CellCentre(0, 0) + engine::Vec2{0.3f, -0.2f});
    EXPECT_EQ(At("bar"), CellCentre(0, 0));
    EXPECT_EQ(CoveredBy("bar"), (Cells{{0, 0}, {1, 0}}));
    EXPECT_FALSE(MarkerShown("bar")) << "a drag does not pick";

    // The tower reaches a row above and below its anchor: on the top row it does not fit and goes back.
    const engine::Vec2 towerHome = At("tower");
    Drag(towerHome, CellCentre(3, 0));
    EXPECT_EQ(At("tower"), towerHome);
    EXPECT_TRUE(CoveredBy("tower").empty());
    // Onto the bar it does not fit either.
    Drag(towerHome, CellCentre(1, 1));
    EXPECT_EQ(At("tower"), towerHome);
    EXPECT_EQ(CoveredBy("bar"), (Cells{{0, 0}, {1, 0}}));

    // Click picks; a click on a cell moves the picked piece there, and it stays picked.
    Click(At("corner"));
    EXPECT_TRUE(MarkerShown("corner"));
    EXPECT_EQ(picker->PickedContent(), ContentOf("corner"));
    Click(CellCentre(1, 2));
    EXPECT_EQ(At("corner"), CellCentre(1, 2));
    EXPECT_EQ(CoveredBy("corner"), (Cells{{1, 2}, {2, 2}, {2, 3}}));
    EXPECT_EQ(picker->PickedContent(), ContentOf("corner"));

    // Picking another piece unpicks the first.
    Click(At("tower"));
    EXPECT_FALSE(MarkerShown("corner"));
    EXPECT_TRUE(MarkerShown("tower"));
    EXPECT_EQ(picker->PickedContent(), ContentOf("tower"));
    Click(CellCentre(3, 1));
    EXPECT_EQ(CoveredBy("tower"), (Cells{{3, 0}, {3, 1}, {3, 2}}));
}

// The board's references may be left empty in the scene file: checking the loaded scene fills each with
// the first component of its type, although nothing of the scene is active yet then.
TEST_F(GridBoardScene, ReferencesLeftEmptyAreFilledWhenTheSceneIsChecked) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    std::ifstream in(engine::Content::Dir() / "scenes" / "grid-board.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    int emptied = 0;
    const std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& j) {
        if (j.is_object()) {
            for (const char* field : {"_gridContentPool", "_gridBehaviour", "_gridContentPicker"})
                if (j.contains("fields")) emptied += static_cast<int>(j["fields"].erase(field));
            for (auto& [key, value] : j.items()) strip(value);
        } else if (j.is_array()) {
            for (auto& value : j) strip(value);
        }
    };
    strip(doc);
    ASSERT_GE(emptied, 5);
    scene().DestroyAll();
    loaded = engine::SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    grid = loaded.Get<GridMap::Behaviours::GridBehaviour>("grid");
    picker = loaded.Get<GridMap::Behaviours::GridContentPicker>("picker");
    run->Frame();

    Drag(At("bar"), CellCentre(0, 0));
    EXPECT_EQ(CoveredBy("bar"), (Cells{{0, 0}, {1, 0}}));
    Click(At("corner"));
    EXPECT_TRUE(MarkerShown("corner"));
    EXPECT_EQ(picker->PickedContent(), ContentOf("corner"));
}

TEST_F(GridBoardScene, PiecesOnTheBoardCanBeUnpickedAndDraggedAgain) {
    ASSERT_TRUE(loaded.ok) << loaded.error;
    Drag(At("bar"), CellCentre(0, 0));
    ASSERT_EQ(CoveredBy("bar"), (Cells{{0, 0}, {1, 0}}));
    // A placed piece and the cell under it stand at the same depth; the piece is drawn on top.
    const engine::Ref<engine::BoxCollider2D> hit = engine::Physics2D::OverlapPoint(scene(), At("bar"));
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->object(), loaded.Object("bar"));

    Click(At("bar"));
    EXPECT_TRUE(MarkerShown("bar"));
    Click(At("bar"));
    EXPECT_FALSE(MarkerShown("bar"));
    EXPECT_EQ(picker->PickedContent(), nullptr);

    Drag(At("bar"), CellCentre(1, 0));  // over its own cells, one column right
    EXPECT_EQ(CoveredBy("bar"), (Cells{{1, 0}, {2, 0}}));
    Drag(At("bar"), CellCentre(3, 3));  // would leave the board: back to (1, 0)
    EXPECT_EQ(At("bar"), CellCentre(1, 0));
    EXPECT_EQ(CoveredBy("bar"), (Cells{{1, 0}, {2, 0}}));
}

}  // namespace

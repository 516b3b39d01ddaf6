/*
 * Assembles scene JSON for a grid board and its contents, loads it through the real scene loader
 * and gives tests short ways to reach the parts. Ids follow a fixed pattern, which the builders
 * and the accessors have to share: a content "a" has the component "aContent" and the child
 * "aMarker". Tests build a document with BoardJson and ContentJson, call Load, then send pointer
 * notifications and read the answers from the grid model and the marker sprites.
 */
#pragma once
// A board scene built from scene-file JSON, as the game loads it: a cell template, a board with its
// pool, picker and locator, and contents with their drag, pick and marker components.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/pointer_event.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite_renderer.h"
#include "gridmap/behaviours/grid_behaviour.h"
#include "gridmap/behaviours/grid_content_behaviour.h"
#include "gridmap/behaviours/grid_content_picker.h"
#include "gridmap/behaviours/grid_content_pool.h"
#include "gridmap/behaviours/grid_map_types.h"
#include "gridmap/input/pick_marker.h"
#include "gridmap/input/pickable.h"
#include "gridmap/model/grid.h"
#include "tests/support/engine_test.h"

namespace gridmap_testing {

using nlohmann::json;
using Shape = std::vector<std::pair<int, int>>;

inline json ShapeJson(const Shape& shape) {
    // Made an array explicitly, so that an empty shape is written as an empty list and not as
    // null.
    json offsets = json::array();
    for (auto [x, y] : shape) offsets.push_back({{"x", x}, {"y", y}});
    return offsets;
}

// A content object with id `id`; its marker child has id `id + "Marker"`.
inline json ContentJson(const std::string& id, const Shape& shape, engine::Vec3 position,
                        float cellSize = 1.0f, float padding = 0.0f, const char* drawMode = "Sliced") {
    // An "@" reference to an object's id also serves the fields that want one of its components,
    // as with _draggable and _pickable. The marker is a child, so it moves along with the content.
    return {{"id", id},
            {"name", id},
            {"position", {position.x, position.y, position.z}},
            {"components",
             {{{"type", "Draggable"}},
              {{"type", "Pickable"}, {"fields", {{"_marker", "@" + id + "Marker"}}}},
              {{"type", "GridContentBehaviour"},
               {"id", id + "Content"},
               {"fields",
                {{"_draggable", "@" + id},
                 {"_pickable", "@" + id},
                 {"_gridContent", {{"_shape", ShapeJson(shape)}}}}}}}},
            {"children",
             {{{"id", id + "Marker"},
               {"name", id + "Marker"},
               {"components",
                {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", "ui/frame"}, {"drawMode", drawMode}}}},
                 {{"type", "PickMarker"},
                  {"fields",
                   {{"_spriteRenderer", "@" + id + "Marker"},
                    {"_cellSize", cellSize},
                    {"_padding", padding}}}}}}}}}};
}

// The defaults give a 4 by 4 board of unit cells with its container at the default position.
struct BoardSpec {
    int width = 4;
    int height = 4;
    float side = 1.0f;
    float sideY = 1.0f;  // the cell sprite's drawn height
    engine::Vec3 container;
};

// Takes the contents by value because they are moved into the document. The board comes ahead of
// them in the object list.
inline json BoardJson(const BoardSpec& spec, std::vector<json> contents = {}) {
    json objects = json::array();
    objects.push_back({{"id", "leftTop"}, {"name", "LeftTop"}, {"position", {7, 7, 0}}});
    objects.push_back(
        {{"id", "board"},
         {"name", "Board"},
         {"position", {spec.container.x, spec.container.y, spec.container.z}},
         {"components",
          {{{"type", "GridBehaviour"},
            {"id", "grid"},
            {"fields",
             {{"_gridWidth", spec.width},
              {"_gridHeight", spec.height},
              {"_cellPrefab", "@cell"},
              {"_container", "@board"},
              {"_leftTopPoint", "@leftTop"}}}},
           {{"type", "GridContentPool"}, {"id", "pool"}},
           {{"type", "GridContentPicker"}, {"id", "picker"}, {"fields", {{"_gridContentPool", "@pool"}}}},
           {{"type", "GridContentLocator"},
            {"id", "locator"},
            {"fields",
             {{"_gridContentPool", "@pool"},
              {"_gridBehaviour", "@grid"},
              {"_gridContentPicker", "@picker"}}}}}}});
    for (json& content : contents) {
        // Copied out before the move in the next line, which leaves the content without its id.
        const std::string id = content["id"];
        objects.push_back(std::move(content));
        // Each content gets a companion object that ties it to the pool, in the way a content
        // placed in a scene beforehand is registered.
        objects.push_back(
            {{"name", id + "Registration"},
             {"components",
              {{{"type", "ExistingGridContentBehaviour"},
                {"fields", {{"_gridContent", "@" + id + "Content"}, {"_gridContentPool", "@pool"}}}}}}});
    }
    // The cell is a template, so it does not stand in the scene itself; the grid refers to it
    // through _cellPrefab. Its sprite size carries the spec's side lengths.
    return {{"templates",
             {{{"id", "cell"},
               {"name", "Cell"},
               {"components",
                {{{"type", "SpriteRenderer"},
                  {"fields", {{"sprite", "ui/cell"}, {"size", {spec.side, spec.sideY}}}}},
                 {{"type", "CellBehaviour"}, {"fields", {{"_spriteRenderer", "@cell"}}}}}}}}},
            {"objects", objects}};
}

class BoardTest : public testing_support::EngineTest {
  protected:
    // The loader resolves component names through the registry, so both registrations must precede
    // Load.
    BoardTest() {
        engine::TypeRegistry::Register<engine::SpriteRenderer>("SpriteRenderer");
        GridMap::RegisterTypes();
    }

    // Has to be called before the accessors below are used. A failed ASSERT returns only from
    // Load, so the calling test continues and may find null pointers.
    void Load(const json& doc) {
        loaded = engine::SceneLoader::LoadJson(scene(), doc);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        grid = loaded.Get<GridMap::Behaviours::GridBehaviour>("grid");
        pool = loaded.Get<GridMap::Behaviours::GridContentPool>("pool");
        picker = loaded.Get<GridMap::Behaviours::GridContentPicker>("picker");
        ASSERT_NE(grid, nullptr);
        // The grid model must exist as soon as loading ends, before a frame has run.
        ASSERT_NE(grid->Grid(), nullptr);
        run->Frame();  // contents size their markers before their first frame
    }

    // The lookup result is dereferenced unchecked, so the id must be that of a content in the
    // loaded document.
    GridMap::Behaviours::GridContentBehaviour& Content(const std::string& id) {
        return *loaded.Get<GridMap::Behaviours::GridContentBehaviour>(id + "Content");
    }
    CustomInput::Picking::Pickable& PickableOf(const std::string& id) {
        return *loaded.Object(id)->GetComponent<CustomInput::Picking::Pickable>();
    }
    engine::SpriteRenderer& MarkerSprite(const std::string& id) {
        return *loaded.Object(id + "Marker")->GetComponent<engine::SpriteRenderer>();
    }
    bool MarkerShown(const std::string& id) { return MarkerSprite(id).enabled(); }
    engine::Vec3 PositionOf(const std::string& id) { return loaded.Object(id)->position(); }

    // The behaviour exposes its grid as read-only; the cast gives tests the full interface of the
    // same object, not a copy.
    GridMap::Model::IGrid& Model() { return const_cast<GridMap::Model::IGrid&>(*grid->Grid()); }
    const GridMap::Model::Cell& CellAt(int x, int y) { return Model().Item(x, y); }

    // The cells a content covers, from the model's own answers.
    Shape CoveredBy(const std::string& id) {
        // A one-cell content that is not placed anywhere, so only an occupied cell has reason to
        // refuse it.
        const GridMap::Model::GridContent stranger{{{0, 0}}};
        const GridMap::Model::IGridContent& model = Content(id).Model();
        Shape covered;
        for (int x = 0; x < Model().Width(); ++x)
            for (int y = 0; y < Model().Height(); ++y)
                if (Model().Item(x, y).CanLocate(model) && !Model().Item(x, y).CanLocate(stranger))
                    covered.push_back({x, y});
        return covered;
    }

    // Pointer notifications sent straight to an object's components, in the engine's order.
    void SendClick(const std::string& id) {
        for (engine::Component* c : loaded.Object(id)->GetComponents<engine::Component>())
            c->OnPointerClick({});
    }
    // Sends one begin, one drag per point and one end. Only the drag events carry a position; an
    // empty path gives a begin followed directly by an end.
    void SendDrag(const std::string& id, const std::vector<engine::Vec2>& path) {
        engine::GameObject& o = *loaded.Object(id);
        for (engine::Component* c : o.GetComponents<engine::Component>()) c->OnBeginDrag({});
        for (engine::Vec2 p : path) {
            engine::PointerEvent e;
            e.world = {p.x, p.y, 0};
            for (engine::Component* c : o.GetComponents<engine::Component>()) c->OnDrag(e);
        }
        for (engine::Component* c : o.GetComponents<engine::Component>()) c->OnEndDrag({});
    }
    // Finds the cell view by the address of the model cell it shows, so CellAt must refer to the
    // model's own cell. Coordinates that no view shows send nothing.
    void SendCellClick(int x, int y) {
        for (const engine::Ref<GridMap::Behaviours::CellBehaviour>& cell : grid->Cells())
            if (cell->ShownCell() == &CellAt(x, y)) cell->OnPointerClick({});
    }

    engine::SceneLoadResult loaded;
    // These point into the scene, which owns the components; they stay null until Load fills them.
    GridMap::Behaviours::GridBehaviour* grid = nullptr;
    GridMap::Behaviours::GridContentPool* pool = nullptr;
    GridMap::Behaviours::GridContentPicker* picker = nullptr;
};

}  // namespace gridmap_testing

/*
 * Fills the camera's view with a grid that plays each state of the animation tables it can read,
 * followed by a cell for sorting order and one for tints. Start measures the view, counts the
 * cells and fixes their size before it adds any, because placing, fitting and labelling depend on
 * those measures. The figures become children of the gallery's object. After that, Update only
 * restarts the states that do not loop.
 */
#include "app/holdline/demo/animation_gallery.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/asset_catalog.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/content.h"
#include "engine/system/log.h"
#include "engine/time/world.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"

namespace holdline::demo {

namespace {

constexpr float kLabelSpace = 0.38f;  // world units under each figure for its two label lines
constexpr float kFill = 0.9f;         // share of the cell a figure may fill

struct Table {
    std::string name;
    std::vector<std::pair<std::string, std::pair<bool, double>>> states;  // in file order: loop, length
};

// The tables in name order and their states in the order the file lists them (the order they play in
// the game: rise, walk, attack, dead).
std::vector<Table> ReadTables() {
    std::vector<Table> tables;
    // With the error code, a missing folder gives no tables instead of an exception.
    std::error_code ec;
    const std::filesystem::path dir = engine::Content::Dir() / "animations";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting keeps each state in the same cell from run
    // to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        // The last argument turns off exceptions, so malformed text gives a discarded value and
        // the file is skipped. The ordered type matters: plain json would sort the states by name.
        const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("layers") || !doc["layers"].is_array() ||
            doc["layers"].empty())
            continue;
        Table t;
        t.name = file.stem().string();
        // Only the first layer is shown.
        const auto& states = doc["layers"][0].value("states", nlohmann::ordered_json::object());
        for (const auto& [name, state] : states.items()) {
            const double fps = state.value("fps", 10.0);
            const size_t frames = state.contains("frames") ? state["frames"].size() : 0;
            // The length is in seconds: 12 frames at 8 fps last 1.5. A rate of zero or less gives
            // length 0 instead of a division by zero.
            t.states.push_back({name, {state.value("loop", true), fps > 0 ? frames / fps : 0}});
        }
        tables.push_back(std::move(t));
    }
    return tables;
}

// The figure's size to fit `box`, from the first frame of `state`; zero keeps the image's own size.
// `offset` moves the figure so that its image, whatever its pivot, stands centred on the anchor.
engine::Vec2 FitSize(const std::string& table, const std::string& state, engine::Vec2 box,
                     engine::Vec2* offset = nullptr) {
    auto controller = engine::AnimationController::Load(table);
    if (!controller || controller->layers.empty()) return {};
    const engine::AnimationState* s = controller->layers[0].Find(state);
    if (!s || s->frames.empty()) return {};
    const engine::SpriteAsset* a = engine::AssetCatalog::Sprite(s->frames.front());
    if (!a || a->width <= 0 || a->height <= 0) return {};
    // The image's size in world units: 100 pixels at 50 per unit make 2.
    const engine::Vec2 own{a->width / a->ppu, a->height / a->ppu};
    // Small pieces (gold, the muzzle flash) are shown up to twice their size so that they can be seen.
    const float k = std::min({2.0f, box.x / own.x, box.y / own.y});
    // One factor for both axes keeps the proportions. In a box of 1.8 by 1, an image of 2 by 4
    // gets k = min(2, 0.9, 0.25) = 0.25 and becomes 0.5 by 1; one of 0.3 by 0.4 stops at k = 2 and
    // becomes 0.6 by 0.8.
    const engine::Vec2 size{own.x * k, own.y * k};
    // Puts the image's lower edge on the anchor and centres it sideways. A central pivot (0.5,
    // 0.5) on a size of 1 by 2 needs (0, 1); a pivot at the bottom centre needs no shift.
    if (offset) *offset = {(a->pivot.x - 0.5f) * size.x, a->pivot.y * size.y};
    return size;
}

}  // namespace

void AnimationGallery::Start() {
    const engine::Camera* cam = engine::Camera::main(scene());
    const engine::Vec2 screen = world().ScreenSize();
    // orthographicSize is half the view's height, and the width follows from the screen's shape: 5
    // on 1920 by 1080 gives a half width of about 8.9. Without a camera a half height of 5 round
    // the origin is assumed.
    const float half_h = cam ? cam->orthographicSize : 5;
    const float half_w = half_h * screen.x / screen.y;
    const engine::Vec3 centre = cam ? cam->gameObject().position() : engine::Vec3{};
    view_min_ = {centre.x - half_w, centre.y - half_h};
    // For example, 1080 pixels over 10 units give 108.
    px_per_unit_ = screen.y / (2 * half_h);
    screen_w_ = screen.x;

    const std::vector<Table> tables = ReadTables();
    // The starting two are the sorting and tint cells added at the end of Start; a further fixed
    // cell must be counted here too, or the grid may come out a row short.
    int cells = 2;
    for (const Table& t : tables) cells += static_cast<int>(t.states.size());
    const int cols = std::max(1, columns);
    // Rounds up, so a part-filled last row gets its space: 23 cells in 6 columns give 28 / 6 = 4
    // rows.
    rows_ = std::max(1, (cells + cols - 1) / cols);
    cell_w_ = 2 * half_w / cols;
    cell_h_ = 2 * half_h / rows_;

    int index = 0;
    for (const Table& t : tables)
        for (const auto& [state, info] : t.states) AddCell(index++, t.name, state, info.first, info.second);
    AddSortingCell(index++);
    AddTintCell(index++);
}

// Cells are numbered from the top left, but world y grows upward, so the row is turned round: with
// 4 rows, row 0 starts 3 cell heights above the view's lower edge.
engine::Vec2 AnimationGallery::CellBottomCentre(int index) const {
    const int cols = std::max(1, columns);
    const int col = index % cols, row = index / cols;
    return {view_min_.x + (col + 0.5f) * cell_w_, view_min_.y + (rows_ - row - 1) * cell_h_};
}

void AnimationGallery::AddCell(int index, const std::string& table, const std::string& state, bool loop,
                               double length) {
    const engine::Vec2 at = CellBottomCentre(index);
    engine::GameObject& o = gameObject().scene().CreateObject(table + "/" + state, &gameObject());
    engine::Vec2 offset;
    const engine::Vec2 size =
        FitSize(table, state, {cell_w_ * kFill, (cell_h_ - kLabelSpace) * kFill}, &offset);
    const engine::Vec3 base = gameObject().position();
    // The cell's point is in world space and the object is a child, so the gallery's position is
    // taken off. This holds while the gallery is neither rotated nor scaled.
    o.SetLocalPosition({at.x + offset.x - base.x, at.y + kLabelSpace + offset.y - base.y, 0});
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.size = size;
    auto& animator = o.AddComponent<engine::Animator>();
    animator.controller = table;
    animator.Play(state, true);
    // A state of 1.5 s with a pause of 1 restarts every 2.5 s. Looping states need no entry.
    if (!loop) replays_.push_back({&animator, state, static_cast<float>(length) + pause, 0});
    shown_.push_back(table + "/" + state);
    AddLabels(index, table, state);
}

void AnimationGallery::AddSortingCell(int index) {
    // Three overlapping walkers: the higher sorting order is drawn on top whatever the making order.
    const engine::Vec2 at = CellBottomCentre(index);
    const engine::Color tints[3] = {engine::Color::FromRgba8(255, 200, 200),
                                    engine::Color::FromRgba8(200, 255, 200),
                                    engine::Color::FromRgba8(200, 200, 255)};
    // The first one made has the highest order, so drawing by making order would visibly put the
    // wrong walker on top.
    const int orders[3] = {2, 1, 0};
    // No offset is asked for, so the walkers' pivots, not their lower edges, stand on the line
    // above the labels.
    const engine::Vec2 size =
        FitSize("zombie", "Zombie_Walk", {cell_w_ * 0.6f, (cell_h_ - kLabelSpace) * kFill});
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& o =
            gameObject().scene().CreateObject("sorting " + std::to_string(i), &gameObject());
        const float x = at.x + (i - 1) * cell_w_ * 0.22f;
        o.SetLocalPosition(
            {x - gameObject().position().x, at.y + kLabelSpace - gameObject().position().y, 0});
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        sprite.size = size;
        sprite.color = tints[i];
        sprite.sortingOrder = orders[i];
        auto& animator = o.AddComponent<engine::Animator>();
        animator.controller = "zombie";
        animator.Play("Zombie_Walk", true);
    }
    AddLabels(index, "sortingOrder", "2 over 1 over 0");
}

void AnimationGallery::AddTintCell(int index) {
    // The boss-level tint of the scenery on a figure, and a half-faded one behind it.
    const engine::Vec2 at = CellBottomCentre(index);
    const engine::Vec2 size =
        FitSize("human_0", "Human_Idle", {cell_w_ * 0.7f, (cell_h_ - kLabelSpace) * kFill});
    // The second tint keeps the image's colours and lowers only the alpha, to 110 of 255 or about
    // 43%.
    const engine::Color tints[2] = {engine::Color::FromRgba8(166, 50, 50),
                                    engine::Color::FromRgba8(255, 255, 255, 110)};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& o = gameObject().scene().CreateObject("tint " + std::to_string(i), &gameObject());
        // The two stand 0.36 of a cell apart, evenly about its middle.
        const float x = at.x + (i == 0 ? -0.18f : 0.18f) * cell_w_;
        o.SetLocalPosition(
            {x - gameObject().position().x, at.y + kLabelSpace - gameObject().position().y, 0});
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        sprite.size = size;
        sprite.color = tints[i];
        auto& animator = o.AddComponent<engine::Animator>();
        animator.controller = "human_0";
        animator.Play("Human_Idle", true);
    }
    AddLabels(index, "color", "red tint, faded");
}

void AnimationGallery::AddLabels(int index, const std::string& first, const std::string& second) {
    auto* doc = gameObject().GetComponent<engine::ui::UIDocument>();
    engine::ui::VisualElement* root = doc ? doc->rootVisualElement() : nullptr;
    const engine::Camera* cam = engine::Camera::main(scene());
    if (!root || !cam) return;  // without the UI the cells go unlabelled
    const engine::Vec2 at = CellBottomCentre(index);
    // The line the figures stand on, in pixels. Screen y grows downward, so the labels start 2 and
    // 14 pixels below it.
    const engine::Vec2 px = cam->WorldToScreenPoint({at.x, at.y + kLabelSpace, 0});
    // Slightly wider than the cell, so a centred name may reach 6 pixels into each neighbour.
    const float label_w = cell_w_ * px_per_unit_ + 12, line = 12;
    const std::string* texts[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        auto label = std::make_shared<engine::ui::Label>();
        label->name = "Label_" + std::to_string(index) + "_" + std::to_string(i);
        label->text = *texts[i];
        label->style().position = engine::ui::Position::Absolute;
        // The outer columns are aligned to the edge of the view, where a long name would be cut.
        const int col = index % std::max(1, columns);
        auto align = engine::ui::TextAlign::Center;
        float left = px.x - label_w / 2;
        // Tested before the last column, so a grid of one column is aligned left.
        if (col == 0) {
            align = engine::ui::TextAlign::Left;
            left = 4;
        } else if (col == std::max(1, columns) - 1) {
            align = engine::ui::TextAlign::Right;
            left = screen_w_ - label_w - 4;
        }
        label->style().left = engine::ui::Length::Px(left);
        label->style().top = engine::ui::Length::Px(px.y + 2 + i * line);
        label->style().width = engine::ui::Length::Px(label_w);
        label->style().height = engine::ui::Length::Px(line);
        label->style().fontSize = i == 0 ? 9 : 10;
        label->style().textAlign = align;
        label->style().color =
            i == 0 ? engine::Color::FromRgba8(150, 160, 190) : engine::Color::FromRgba8(235, 235, 240);
        root->Add(std::move(label));
    }
}

void AnimationGallery::Update() {
    const float dt = time().deltaTime();
    for (Replay& r : replays_) {
        r.elapsed += dt;
        if (r.elapsed < r.every) continue;
        // Time beyond the interval is dropped, not carried over, so a long frame causes one
        // restart and no burst of them.
        r.elapsed = 0;
        // The reference is checked each time, since the figure may be gone while its entry
        // remains.
        if (engine::Animator* a = r.animator.get()) a->Play(r.state, true);
    }
}

}  // namespace holdline::demo
